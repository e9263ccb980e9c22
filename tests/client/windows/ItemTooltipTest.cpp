// The item tooltip: its lines for each kind of item (name, kind, race and class, values, bonuses,
// requirements against the own character, description, unique and upgrade lines), the price line in 64
// bits, the cut at 30 lines, the placement beside the cursor and the rule that lines are built only when
// the shown item changes.
#include "client/items/CUIImageTooltipDlg.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/players/CPlayerMySelf.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/FixedFont.h"
#include "tests/support/ItemRows.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace item_rows;

// The item tooltip's layout: 30 lines 12 pixels apart from y = 6, and the background "mins".
fixtures::UifElement TooltipLayout()
{
    fixtures::UifElement root = widgets::WidgetTree("base_itemtooltip", {0, 0, 200, 380}, {{4, "mins", {0, 0, 200, 380}}});
    for (int i = 0; i < CUIImageTooltipDlg::kMaxLines; ++i) {
        fixtures::UifElement s = widgets::WidgetTree("x", {}, {{6, "string_" + std::to_string(i), {8, 6 + 12 * i, 192, 18 + 12 * i}, 0, "face"}})
                                     .children.front();
        root.children.insert(root.children.begin(), s);
    }
    return root;
}

struct Line {
    std::string text;
    std::uint32_t color = CUIImageTooltipDlg::kNormalColor;
    bool centred = false;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << '"' << l.text << "\" " << std::hex << l.color << (l.centred ? " centred" : "");
}
constexpr std::uint32_t kWhite = CUIImageTooltipDlg::kNormalColor, kRed = CUIImageTooltipDlg::kUnmetColor,
                        kBonus = CUIImageTooltipDlg::kBonusColor;

struct TooltipTest : ::testing::Test {
    void SetUp() override
    {
        FixedFont::charWidth = 6;
        FixedFont::lineHeight = 12;
        EngineDevice = &device;
        OwnPlayer = &me;
        me.m_eRace = 1;
        me.m_eClass = 101;
        me.m_iLevel = 10;
        me.m_iStrength = 50;
        me.m_iGold = 1000;
        ASSERT_TRUE(widgets::LoadWidgetTree(tooltip, TooltipLayout()));
        tooltip.InitControls();
    }
    void TearDown() override
    {
        OwnPlayer = nullptr;
        EngineDevice = nullptr;
    }

    std::vector<Line> Lines(const ItemSlot& entry, bool priceMode = false, bool buy = false)
    {
        const int n = tooltip.BuildTooltip(&entry, priceMode, buy);
        std::vector<Line> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back({tooltip.LineText(i), tooltip.LineColor(i), tooltip.LineAlign(i) == UISTYLE_STRING_ALIGNCENTER});
        for (int i = n; i < CUIImageTooltipDlg::kMaxLines; ++i)
            EXPECT_TRUE(tooltip.LineText(i).empty()) << "line " << i << " after the last";
        return lines;
    }
    std::unique_ptr<ItemSlot> Entry(std::uint32_t id, int count = 1, int durability = 100)
    {
        return std::unique_ptr<ItemSlot>(rows.Entry(id, count, durability));
    }

    FixedFont::Install fonts;
    wf::gfx::RecordingDevice device{800, 600};
    ItemTables rows;
    CPlayerMySelf me;
    CUIImageTooltipDlg tooltip;
};

TEST_F(TooltipTest, NamesGoldByItsAmountAloneAndUpgradesByTheirLevel)
{
    EXPECT_EQ(Lines(*Entry(kGoldItem, 250)), (std::vector<Line>{{"250  T4533", kWhite, true}}));

    rows.Basic(EquipKindItem(5)).szCol2 = "coat";
    TableCol::ItemMaxDurability(rows.Basic(EquipKindItem(5))) = 1; // no durability lines
    rows.Reload();
    struct Case {
        std::uint32_t ext;
        int grade;
        std::string name;
        std::uint32_t color;
    };
    const Case cases[] = {
        {kPlus7, 5, "coat(+7)", CUIImageTooltipDlg::kGrade5Color},
        {kPlus10, 5, "coat(+10)", CUIImageTooltipDlg::kGrade5Color}, // a whole ten of grade 5 is +10
        {kPlus10, 3, "coat", kBonus},                               // other grades: no suffix
        {kPlain, 5, "coat", CUIImageTooltipDlg::kGrade5Color},
        {kMagic, 1, "coat(+1)", CUIImageTooltipDlg::kGrade1Color},
        {kUnique, 4, "the unique one", CUIImageTooltipDlg::kGrade4Color},
    };
    for (const Case& c : cases) {
        TableCol::ExtGrade(rows.Ext(c.ext)) = std::uint8_t(c.grade);
        rows.Reload();
        const std::vector<Line> lines = Lines(*Entry(EquipKindItem(5) + c.ext));
        ASSERT_GE(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0], (Line{c.name, c.color, true}));
        EXPECT_EQ(lines[1], (Line{"T2505", kWhite, true})) << "the item kind";
    }
    EXPECT_EQ(Lines(*Entry(EquipKindItem(5) + kUnique)).back(), (Line{"T4561", kBonus, true})) << "the unique line";
}

TEST_F(TooltipTest, ListsValuesBonusesAndRequirementsColouredByTheOwnCharacter)
{
    __TABLE_ITEM_BASIC& b = rows.Basic(EquipKindItem(0));
    b.szCol2 = "sword";
    TableCol::ItemRace(b) = 2;      // not the own race
    TableCol::ItemClass(b) = 1;     // group 1: classes 101, 105, 106, 201, 205, 206
    TableCol::ItemDamage(b) = 30;   // + 5
    TableCol::ItemAttackDelay(b) = 100;
    TableCol::ItemLength(b) = 15;   // 1.5
    TableCol::ItemTenthsValue(b) = 25;
    TableCol::ItemDefence(b) = 0;   // + 0: no line
    TableCol::ItemLevel(b) = 12;    // + -1 = 11 against level 10
    TableCol::ItemRequirementA(b) = 1;
    TableCol::ItemRequiredStat(b, 0) = 40; // strength 40 + 10 = 50: met by 50
    TableCol::ItemRequiredStat(b, 2) = 0;  // dexterity without a basic byte: no line whatever the bonus
    __TABLE_ITEM_EXT& e = rows.Ext(kMagic);
    TableCol::ExtBonus(e, 0) = 5;
    TableCol::ExtAttackDelayPercent(e) = 120; // 120 % of 100
    TableCol::ExtBonus(e, 2) = 3;             // text 4534
    TableCol::ExtBonus(e, 5) = 7;             // text 4530
    TableCol::ExtByteBonus(e, 1) = 4;         // text 4509
    TableCol::ExtLateBonus(e, 5) = -2;        // text 4519
    TableCol::ExtLevelBonus(e) = -1;
    TableCol::ExtRequiredStatBonus(e, 0) = 10;
    TableCol::ExtRequiredStatBonus(e, 2) = 30;
    TableCol::ExtDurabilityBonus(e) = 20;
    rows.Reload();
    const std::vector<Line> expected = {
        {"sword(+1)", CUIImageTooltipDlg::kGrade1Color, true},
        {"T2514", kWhite, true},       // the item kind
        {"T3607", kRed, true},         // another race
        {"T1304", kWhite, true},       // a class group the own class belongs to
        {"T4525 35"},                  // damage with its bonus
        {"T4503"},                     // speed 120
        {"T4507 1.5"},                 // length in tenths
        {"T4534 3"},
        {"T4553 2.5"},
        {"T4536 120"},                 // maximum durability with its bonus
        {"T4524 80"},                  // the entry's durability
        {"T4530 7", kBonus},
        {"T4509 4", kBonus},
        {"T4519 -2", kBonus},
        {"T4541 11", kRed},            // level 11 against 10
        {"T4542 1", kRed},             // value A against 0
        {"T4544 50 ", kWhite},         // strength 50 against 50
    };
    EXPECT_EQ(Lines(*Entry(EquipKindItem(0) + kMagic, 1, 80)), expected);

    // The own character grows: the same lines turn met; another class group is unmet.
    me.m_iLevel = 11;
    me.m_byRank = 1;
    me.m_eRace = 2;
    std::vector<Line> lines = Lines(*Entry(EquipKindItem(0) + kMagic, 1, 80));
    EXPECT_EQ(lines[2].color, kWhite);
    EXPECT_EQ(lines[14].color, kWhite);
    EXPECT_EQ(lines[15].color, kWhite);
    me.m_eClass = 102;
    EXPECT_EQ(Lines(*Entry(EquipKindItem(0) + kMagic, 1, 80))[3].color, kRed);
}

TEST_F(TooltipTest, SpeedNotesDescriptionsAndUpgradeCountsFollowTheirRules)
{
    __TABLE_ITEM_BASIC& b = rows.Basic(EquipKindItem(3));
    TableCol::ItemMaxDurability(b) = 1;
    TableCol::ItemKind(b) = 0; // no kind name
    TableCol::ItemAttackDelay(b) = 179;
    TableCol::ItemRequiredStat(b, 4) = 20;
    TableCol::ItemDescription(b) = "one two three four five";
    TableCol::ItemGrade5Count(b) = 1;
    __TABLE_ITEM_EXT& e = rows.Ext(kPlus7);
    TableCol::ExtAttackDelayPercent(e) = 50; // 89.5: between the bands, the last text
    TableCol::ExtRequiredStatBonus(e, 4) = -5;
    TableCol::ExtGrade5Count(e) = 1;
    rows.Reload();
    me.m_iMagicPower = 20;
    const std::vector<Line> expected = {
        {"equip3(+7)", CUIImageTooltipDlg::kGrade5Color, true},
        {"T4506"},
        {"T4537 15 T4554", kWhite}, // a lowered requirement of an upgrade notes it
        {"*one two three", kWhite, true},
        {" four five*", kWhite, true}, // five words: cut at the third space, which the second half keeps
        {"T4563", kBonus},             // two upgrade counts
    };
    EXPECT_EQ(Lines(*Entry(EquipKindItem(3) + kPlus7)), expected);

    TableCol::ItemDescription(rows.Basic(EquipKindItem(3))) = "a short one";
    TableCol::ItemGrade5Count(rows.Basic(EquipKindItem(3))) = 5;
    rows.Reload();
    const std::vector<Line> lines = Lines(*Entry(EquipKindItem(3) + kPlus7));
    EXPECT_EQ(lines[3], (Line{"*a short one*", kWhite, true}));
    EXPECT_EQ(lines[4], (Line{"T4564", kBonus}));
}

TEST_F(TooltipTest, PricesAreComputedIn64BitsWithTheirSaleRule)
{
    __TABLE_ITEM_BASIC& b = rows.Basic(kRelic);
    TableCol::ItemPrice(b) = 2000000000;
    rows.Ext(kMagic); // factor 2
    TableCol::ExtPriceFactor(rows.Ext(kUnique)) = 30000;
    rows.Reload();
    const auto priceLine = [&](std::uint32_t id, bool buy) { return Lines(*Entry(id), true, buy).back(); };
    EXPECT_EQ(priceLine(kRelic + kUnique, true), (Line{"T4523 60,000,000,000,000", kRed})) << "no wrap into a small price";
    EXPECT_EQ(priceLine(kRelic + kUnique, false), (Line{"T4552 10,000,000,000,000"}));
    EXPECT_EQ(priceLine(kRelic + kMagic, false), (Line{"T4552 666,666,666"}));

    TableCol::ItemSaleRule(rows.Basic(kRelic)) = 1;
    TableCol::ItemPrice(rows.Basic(kArrows)) = 3;
    rows.Reload();
    EXPECT_EQ(priceLine(kRelic + kMagic, false), (Line{"T4552 4,000,000,000"})) << "sold at full price";
    EXPECT_EQ(priceLine(kArrows, false), (Line{"T4552 1"})) << "a sixth, but at least 1";
    me.m_iGold = 3;
    EXPECT_EQ(priceLine(kArrows, true), (Line{"T4523 3", kWhite})) << "affordable";
}

TEST_F(TooltipTest, MoreLinesThanTheBoxHoldsAreCutWithALogLine)
{
    __TABLE_ITEM_EXT& e = rows.Ext(kMagic);
    for (int i = 5; i < 11; ++i)
        TableCol::ExtBonus(e, i) = 1;
    for (int i = 0; i < 7; ++i)
        TableCol::ExtByteBonus(e, i) = 1;
    for (int i = 0; i < 13; ++i)
        TableCol::ExtLateBonus(e, i) = 1;
    rows.Reload();
    // name, kind, two durability lines, 26 bonuses: 30 item lines.
    LogCapture log;
    const auto entry = Entry(EquipKindItem(5) + kMagic);
    std::vector<Line> lines = Lines(*entry);
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.back().text, "T4546 1");
    EXPECT_TRUE(log.Has("Item tooltip too large for item 110005101"));

    log.Clear();
    lines = Lines(*entry, true, false);
    ASSERT_EQ(lines.size(), 30u) << "29 item lines and the price";
    EXPECT_EQ(lines[28].text, "T4551 1");
    EXPECT_EQ(lines[29].text.substr(0, 5), "T4552");
    EXPECT_TRUE(log.Has("Item tooltip too large for item 110005101"));

    ItemSlot noExt;
    noExt.basic = rows.Tables().ItemBasic.Find(EquipKindItem(5));
    EXPECT_TRUE(Lines(noExt).empty()) << "an entry without both rows has no lines";
}

TEST_F(TooltipTest, TheBoxSitsBesideTheCursorAndStaysOnTheScreen)
{
    const auto entry = Entry(EquipKindItem(5) + kPlain); // four lines: name, kind, two durability lines
    ASSERT_EQ(tooltip.BuildTooltip(entry.get(), false, false), 4);
    const int w = 6 * int(std::string("T4536 100").size()); // the widest text; a left line's indent is not measured
    const int h = (18 + 12 * 3) - 6 + 12;
    struct Case {
        UIPoint cursor;
        UIRect box;
    };
    const Case cases[] = {
        {{100, 300}, {126, 300 - h, 126 + w + 16, 300}},            // right of it, above
        {{800 - w - 42, 300}, {800 - 2 * w - 58, 300 - h, 800 - w - 42, 300}}, // at the right edge: left of it
        {{100, 20}, {126, 20, 126 + w + 16, 20 + h}},               // near the top: below
        {{100, h}, {126, h, 126 + w + 16, 2 * h}},                   // y equal to h is no room above
    };
    for (const Case& c : cases) {
        tooltip.ForgetShownItem();
        tooltip.BuildTooltip(entry.get(), false, false);
        tooltip.SetTooltipPosition(c.cursor.x, c.cursor.y);
        EXPECT_EQ(tooltip.Region(), c.box) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(tooltip.Background()->Region(), c.box);
        EXPECT_EQ(tooltip.LineString(0)->Region().left, c.box.left + 8);
        EXPECT_EQ(tooltip.LineString(3)->Region().right, c.box.right - 8);
        EXPECT_EQ(tooltip.LineString(3)->Region().top, c.box.top + 6 + 36) << "the lines keep their rows";
        EXPECT_EQ(tooltip.LineString(3)->GetString(), "  T4524 100");
        EXPECT_EQ(tooltip.LineString(0)->GetString(), "equip5");
        EXPECT_TRUE(tooltip.LineString(4)->GetString().empty());
    }

    // A short screen: neither above nor below fits, so it ends at the bottom.
    wf::gfx::RecordingDevice small{800, 60};
    EngineDevice = &small;
    tooltip.BuildTooltip(entry.get(), false, false);
    tooltip.SetTooltipPosition(100, 40);
    EXPECT_EQ(tooltip.Region().bottom, 60);
    EXPECT_EQ(tooltip.Region().top, 60 - h);
}

TEST_F(TooltipTest, LinesAreBuiltOnlyWhenTheShownItemChanges)
{
    auto entry = Entry(EquipKindItem(5) + kPlus8);
    device.BeginScene();
    tooltip.DisplayTooltip(100, 300, entry.get(), false, false);
    EXPECT_TRUE(tooltip.IsVisible());
    EXPECT_EQ(tooltip.BuildCount(), 1);
    const UIRect first = tooltip.Region();
    tooltip.DisplayTooltip(100, 300, entry.get(), false, false);
    tooltip.DisplayTooltip(110, 305, entry.get(), false, false);
    EXPECT_EQ(tooltip.BuildCount(), 1) << "the same item moves with the cursor";
    EXPECT_EQ(tooltip.Region(), (UIRect{first.left + 10, first.top + 5, first.right + 10, first.bottom + 5}));
    EXPECT_EQ(tooltip.LineString(0)->Region().left, first.left + 18);

    entry->durability = 70; // a new durability is another line
    tooltip.DisplayTooltip(110, 305, entry.get(), false, false);
    EXPECT_EQ(tooltip.BuildCount(), 2);
    EXPECT_EQ(tooltip.LineString(3)->GetString(), "  T4524 70");

    tooltip.DisplayTooltip(110, 305, nullptr, false, false);
    tooltip.DisplayTooltip(110, 305, entry.get(), false, false);
    EXPECT_EQ(tooltip.BuildCount(), 3) << "no entry forgets the shown item";
    device.EndScene();
}

} // namespace
