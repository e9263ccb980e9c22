/*
 * Builds, places and draws the box that describes one item at the cursor. DisplayTooltip compares
 * the item with the one last shown and rebuilds the lines only on a change; a moved cursor just
 * moves the box, and otherwise it is only drawn again. A rebuild fills m_lines with text, colour
 * and alignment, then SetTooltipPosition measures them and LayOutLines copies them into the string
 * controls. m_bLaidOut links these steps: building clears it and laying out sets it. InitControls
 * has to run once the layout is loaded, since it caches the strings and their heights.
 */
#include "client/items/CUIImageTooltipDlg.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/tables/ItemValue.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ScreenExtent.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MagicSkillRules.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace {

// The texts of the extension's bonus lines, in the order the box lists them, each with its column.
enum class BonusGroup { Short, Byte, Late };
// One bonus line: the text id, the group that selects the column getter, and the index passed to
// that getter.
struct BonusLine {
    int text;
    BonusGroup group;
    int index;
};
// The table order is the display order, so moving a row moves the line in the box. The Short group
// starts at index 5 because BuildItemLines reads indices 0, 2, 3 and 4 itself.
constexpr BonusLine kBonusLines[] = {
    {4530, BonusGroup::Short, 5}, {4532, BonusGroup::Short, 6},  {4529, BonusGroup::Short, 7},
    {4528, BonusGroup::Short, 8}, {4531, BonusGroup::Short, 9},  {4527, BonusGroup::Short, 10},
    {4508, BonusGroup::Byte, 0},  {4509, BonusGroup::Byte, 1},   {4510, BonusGroup::Byte, 2},
    {4511, BonusGroup::Byte, 3},  {4512, BonusGroup::Byte, 4},   {4513, BonusGroup::Byte, 5},
    {4514, BonusGroup::Byte, 6},  {4521, BonusGroup::Late, 0},   {4802, BonusGroup::Late, 1},
    {4519, BonusGroup::Late, 5},  {4518, BonusGroup::Late, 2},   {4522, BonusGroup::Late, 6},
    {4520, BonusGroup::Late, 3},  {4517, BonusGroup::Late, 4},   {4548, BonusGroup::Late, 7},
    {4549, BonusGroup::Late, 8},  {4547, BonusGroup::Late, 9},   {4550, BonusGroup::Late, 10},
    {4551, BonusGroup::Late, 11}, {4546, BonusGroup::Late, 12},
};

// The return after the switch is reached only by a value outside the enum and gives 0, which the
// caller treats as no bonus.
int BonusOf(const __TABLE_ITEM_EXT& ext, const BonusLine& line)
{
    switch (line.group) {
    case BonusGroup::Short: return TableCol::ExtBonus(ext, line.index);
    case BonusGroup::Byte: return TableCol::ExtByteBonus(ext, line.index);
    case BonusGroup::Late: return TableCol::ExtLateBonus(ext, line.index);
    }
    return 0;
}

// Texts of the five stat requirements (strength, stamina, dexterity, intelligence, magic attack).
constexpr int kStatTexts[5] = {4544, 4543, 4538, 4540, 4537};

// Grade 3 shares the colour of the bonus lines; grade 0 and any unlisted grade get the normal one.
std::uint32_t GradeColor(int grade)
{
    switch (grade) {
    case 1: return CUIImageTooltipDlg::kGrade1Color;
    case 2: return CUIImageTooltipDlg::kGrade2Color;
    case 3: return CUIImageTooltipDlg::kBonusColor;
    case 4: return CUIImageTooltipDlg::kGrade4Color;
    case 5: return CUIImageTooltipDlg::kGrade5Color;
    default: return CUIImageTooltipDlg::kNormalColor;
    }
}

// The speed line's text by the weapon's delay after the extension's percentage.
int SpeedText(float x)
{
    // The value is the weapon's delay after the percentage: a delay of 120 at 90 percent gives
    // 108, which falls into the 90 to 110 band and selects text 4502.
    if (x >= 0.0f && x <= 89.0f)
        return 4505;
    if (x >= 90.0f && x <= 110.0f)
        return 4502;
    if (x >= 111.0f && x <= 130.0f)
        return 4503;
    if (x >= 131.0f && x <= 150.0f)
        return 4504;
    return 4506;
}

} // namespace

CUIImageTooltipDlg::CUIImageTooltipDlg() = default;

CUIImageTooltipDlg::~CUIImageTooltipDlg() = default;

// The cached pointers refer to child controls, so they are dropped along with them. Resetting
// m_shown makes the next display rebuild the lines.
void CUIImageTooltipDlg::Release()
{
    CR4UIBase::Release();
    m_pStrings.fill(nullptr);
    m_pBackground = nullptr;
    m_ptLast = {};
    m_iLineCount = 0;
    m_shown = {};
    m_bLaidOut = false;
}

// Finds the strings by name, string_0 upwards; a missing one stays null and is skipped later. Tops
// and bottoms are stored relative to the box, so they hold wherever it moves: a box at 100 with a
// string from 110 to 124 stores 10 and 24.
void CUIImageTooltipDlg::InitControls()
{
    m_pStrings.fill(nullptr);
    for (int i = 0; i < kMaxLines; ++i) {
        auto* s = static_cast<CR4UIString*>(FindChild(UI_TYPE_STRING, "string_" + std::to_string(i)));
        m_pStrings[std::size_t(i)] = s;
        m_lineTop[std::size_t(i)] = s ? s->Region().top - m_rcRegion.top : 0;
        m_lineBottom[std::size_t(i)] = s ? s->Region().bottom - m_rcRegion.top : 0;
    }
    m_pBackground = FindChildImage("mins");
    m_bLaidOut = false;
}

// Compares by content and not by address, so a changed count or durability in the same entry
// counts as a new item. Outside price mode the buy flag has no effect.
CUIImageTooltipDlg::ShownItem CUIImageTooltipDlg::Identity(const ItemSlot* entry, bool priceMode, bool buy)
{
    if (!entry)
        return {};
    return {entry->basic ? entry->basic->dwID : 0u, entry->ext ? entry->ext->dwID : 0u, entry->count,
            entry->durability, !priceMode ? PriceLine::None : buy ? PriceLine::Buy : PriceLine::Sale};
}

// The null test is needed because a null entry has the same identity as an empty m_shown and would
// otherwise count as shown.
bool CUIImageTooltipDlg::Shows(const ItemSlot* entry, bool priceMode, bool buy) const
{
    return entry && Identity(entry, priceMode, buy) == m_shown;
}

// A null entry only forgets the shown item, so the next real one is rebuilt even if it is the same
// as before. Nothing is drawn in that case.
void CUIImageTooltipDlg::DisplayTooltip(int x, int y, const ItemSlot* entry, bool priceMode, bool buy)
{
    if (!entry) {
        m_shown = {};
        return;
    }
    if (!m_bVisible)
        SetVisibleQuiet(true);
    if (!Shows(entry, priceMode, buy)) {
        m_shown = Identity(entry, priceMode, buy);
        m_iLineCount = BuildTooltip(entry, priceMode, buy);
        SetTooltipPosition(x, y);
    } else if (x != m_ptLast.x || y != m_ptLast.y) {
        SetTooltipPosition(x, y);
    }
    Render();
}

// The first check protects the array. The second comes after the line is stored, so the line that
// passes the limit is kept and only those after it are lost.
void CUIImageTooltipDlg::AddLine(std::string text, std::uint32_t color, bool centred)
{
    if (m_iLineCount >= kMaxLines)
        throw ItemTooltipTooLargeException();
    Line& line = m_lines[std::size_t(m_iLineCount)];
    line.text = std::move(text);
    line.color = color;
    line.align = centred ? UISTYLE_STRING_ALIGNCENTER : UISTYLE_STRING_ALIGNLEFT;
    if (++m_iLineCount > m_iLineLimit)
        throw ItemTooltipTooLargeException();
}

int CUIImageTooltipDlg::BuildTooltip(const ItemSlot* entry, bool priceMode, bool buy)
{
    ++m_iBuildCount;
    m_bLaidOut = false;
    m_iLineCount = 0;
    if (entry && entry->basic && entry->ext) {
        // As AddLine keeps one line beyond the limit, kMaxLines - 2 lets the item fill at most
        // kMaxLines - 1 lines and leaves the last one free for the price. Without a price all
        // lines can be used.
        m_iLineLimit = priceMode ? kMaxLines - 2 : kMaxLines - 1;
        try {
            BuildItemLines(*entry);
        } catch (const ItemTooltipTooLargeException&) {
            // The lines added before the exception stay, so an item that is too long is shown cut
            // off and not left blank.
            WriteLog("Item tooltip too large for item {}", entry->basic->dwID + entry->ext->dwID);
        }
        if (priceMode && m_iLineCount < kMaxLines) {
            const __TABLE_ITEM_BASIC& basic = *entry->basic;
            // Buying shows this worth directly, while selling passes it through the item's sale
            // rule first. The price line is written without AddLine, so the item's line limit does
            // not apply to it.
            const std::int64_t value = ItemWorth(TableCol::ExtPriceFactor(*entry->ext), TableCol::ItemPrice(basic));
            Line& line = m_lines[std::size_t(m_iLineCount++)];
            line.align = UISTYLE_STRING_ALIGNLEFT;
            if (!buy) {
                const std::int64_t price = ItemSalePrice(value, TableCol::ItemSaleRule(basic));
                line.text = format_text_resource(4552, CGameBase::FormatThousands(price));
                line.color = kNormalColor;
            } else {
                line.text = format_text_resource(4523, CGameBase::FormatThousands(value));
                // The unmet colour appears only when there is an own player with less gold than
                // the price.
                line.color = OwnPlayer && OwnPlayer->m_iGold < value ? kUnmetColor : kNormalColor;
            }
        }
    }
    // The line array is reused, so texts left from a longer item must be cleared.
    for (int i = m_iLineCount; i < kMaxLines; ++i)
        m_lines[std::size_t(i)].text.clear();
    return m_iLineCount;
}

// Needs both rows, which BuildTooltip checks. The order of the calls is the order of the lines,
// and if AddLine throws, everything after that point is left out.
void CUIImageTooltipDlg::BuildItemLines(const ItemSlot& entry)
{
    const __TABLE_ITEM_BASIC& basic = *entry.basic;
    const __TABLE_ITEM_EXT& ext = *entry.ext;
    const CPlayerMySelf* own = OwnPlayer;
    const int grade = TableCol::ExtGrade(ext);
    // The conditions passed in begin with a test of own, so without an own player such a
    // requirement shows as unmet.
    const auto metColor = [](bool met) { return met ? kNormalColor : kUnmetColor; };

    // The name; gold is its amount and its name alone.
    const std::string& name = TableCol::ItemName(basic);
    if (name == GetText(4533)) {
        AddLine(fmt::format("{}  {}", entry.count, name), GradeColor(grade), true);
        return;
    }
    if (grade == 4 && !TableCol::ExtName(ext).empty()) {
        AddLine(TableCol::ExtName(ext), GradeColor(grade), true);
    } else {
        // The last digit of the extension id is the upgrade: 27 shows (+7). A last digit of 0
        // shows none, except in grade 5, where a nonzero id such as 30 shows (+10).
        int upgrade = int(ext.dwID % 10);
        if (upgrade == 0 && grade == 5 && ext.dwID != 0)
            upgrade = 10;
        AddLine(upgrade != 0 ? name + fmt::format("(+{})", upgrade) : name, GradeColor(grade), true);
    }

    const int countKind = TableCol::ItemCountKind(basic);
    std::string text;
    // The text is moved into the line and the variable used again, which works because each later
    // use fills it first.
    if (countKind != 1 && countKind != 3 && CGameBase::GetTextByItemKind(TableCol::ItemKind(basic), text))
        AddLine(std::move(text), kNormalColor, true);
    if (const int race = TableCol::ItemRace(basic); race != 0 && CGameBase::GetTextByRace(race, text))
        AddLine(std::move(text), metColor(own && own->m_eRace == race), true);
    if (const int cls = TableCol::ItemClass(basic); cls != 0) {
        CGameBase::GetTextByClass(cls, text);
        AddLine(std::move(text), metColor(own && magic_rules::ItemClassAllows(cls, own->m_eClass)), true);
    }

    // The basic value and the extension's bonus are added before the test, so a line is left out
    // only when the sum is zero. Defence further down works the same way.
    if (const int damage = TableCol::ItemDamage(basic) + TableCol::ExtBonus(ext, 0); damage != 0)
        AddLine(format_text_resource(4525, damage), kNormalColor, false);
    if (const float speed = float(TableCol::ExtAttackDelayPercent(ext)) / 100.0f * float(TableCol::ItemAttackDelay(basic));
        speed != 0.0f)
        AddLine(GetText(SpeedText(speed)), kNormalColor, false);
    // The length is stored in tenths: 12 is shown as 1.2.
    if (const int length = TableCol::ItemLength(basic); length != 0)
        AddLine(format_text_resource(4507, double(length) / 10.0), kNormalColor, false);
    if (const int v = TableCol::ExtBonus(ext, 2); v != 0)
        AddLine(format_text_resource(4534, v), kNormalColor, false);
    if (const int v = TableCol::ExtBonus(ext, 3); v != 0)
        AddLine(format_text_resource(4515, v), kNormalColor, false);
    if (const int v = TableCol::ItemTenthsValue(basic); v != 0)
        AddLine(format_text_resource(4553, double(v) * 0.1), kNormalColor, false);
    // A combined maximum of exactly 1 hides both durability lines. The maximum is a sum of the
    // rows, while the current value comes from the entry.
    if (const int maximum = TableCol::ItemMaxDurability(basic) + TableCol::ExtDurabilityBonus(ext); maximum != 1) {
        AddLine(format_text_resource(4536, maximum), kNormalColor, false);
        AddLine(format_text_resource(4524, entry.durability), kNormalColor, false);
    }
    if (const int defence = TableCol::ItemDefence(basic) + TableCol::ExtBonus(ext, 4); defence != 0)
        AddLine(format_text_resource(4526, defence), kNormalColor, false);
    for (const BonusLine& line : kBonusLines)
        if (const int v = BonusOf(ext, line); v != 0)
            AddLine(format_text_resource(line.text, v), kBonusColor, false);

    // The level is read as a signed byte, so a stored 255 counts as -1 before the extension's
    // bonus is added. Levels of 1 or less are not listed.
    if (const int level = int(std::int8_t(TableCol::ItemLevel(basic))) + TableCol::ExtLevelBonus(ext); level > 1)
        AddLine(format_text_resource(4541, level), metColor(own && own->m_iLevel >= level), false);
    if (const int a = TableCol::ItemRequirementA(basic) + TableCol::ExtRequirementBonusA(ext); a > 0)
        AddLine(format_text_resource(4542, a), metColor(own && own->m_byRank >= a), false);
    if (const int b = TableCol::ItemRequirementB(basic) + TableCol::ExtRequirementBonusB(ext); b > 0)
        AddLine(format_text_resource(4545, std::to_string(b)), metColor(own && own->m_byRank2 >= b), false);
    const std::int32_t stats[5] = {own ? own->m_iStrength : 0, own ? own->m_iStamina : 0,
                                   own ? own->m_iDexterity : 0, own ? own->m_iIntelligence : 0,
                                   own ? own->m_iMagicPower : 0};
    for (int i = 0; i < 5; ++i) {
        const int required = TableCol::ItemRequiredStat(basic, i);
        const int bonus = TableCol::ExtRequiredStatBonus(ext, i);
        // A stat the basic row does not require stays out even if the extension has a bonus for
        // it. A requirement of 60 with a bonus of -10 is shown and tested as 50.
        if (required == 0 || required + bonus <= 0)
            continue;
        // The note is added only when the extension lowers the requirement and the grade is 4 or
        // 5; otherwise an empty text fills its place.
        const std::string note = bonus < 0 && (grade == 4 || grade == 5) ? GetText(4554) : std::string();
        AddLine(format_text_resource(kStatTexts[i], required + bonus, note), metColor(stats[i] >= required + bonus),
                false);
    }

    const std::string& description = TableCol::ItemDescription(basic);
    if (!description.empty()) {
        const auto spaces = std::count(description.begin(), description.end(), ' ');
        const auto words = spaces + 1;
        if (words >= 5) {
            // Cut at the ((words + 1) / 2)-th space; the second half keeps the space.
            std::size_t cut = std::string::npos;
            // npos marks that the search has not begun, and each later step starts after the space
            // found before. Five words have four spaces and are cut at the third, giving three
            // words and two. From five words on the wanted space always exists, so cut is valid
            // afterwards.
            for (auto n = (words + 1) / 2; n > 0; --n)
                cut = description.find(' ', cut == std::string::npos ? 0 : cut + 1);
            AddLine("*" + description.substr(0, cut), kNormalColor, true);
            AddLine(description.substr(cut) + "*", kNormalColor, true);
        } else {
            AddLine("*" + description + "*", kNormalColor, true);
        }
    }
    if (grade == 4)
        AddLine(GetText(4561), kBonusColor, true);
    if (grade == 5) {
        const int n = TableCol::ItemGrade5Count(basic) + TableCol::ExtGrade5Count(ext);
        if (n > 0)
            AddLine(GetText(n == 1 ? 4562 : n == 2 ? 4563 : 4564), kBonusColor, false);
    }
}

// Must follow BuildTooltip, whose line count gives the height. With no lines the box keeps its
// place and size.
void CUIImageTooltipDlg::SetTooltipPosition(int x, int y)
{
    const int n = m_iLineCount;
    if (n < 1)
        return;
    const UIPoint screen = ScreenExtent();
    CR4UIString* first = m_pStrings[0];
    int w = 0;
    if (!m_bLaidOut) {
        // The texts go into the strings once per build; a moved cursor only moves the box.
        for (int i = 0; i < n; ++i) {
            const Line& line = m_lines[std::size_t(i)];
            if (line.text.empty() || !first)
                continue;
            w = std::max(w, first->MeasureTextWidth(line.text)); // the texts, without the left lines' indent
        }
    } else {
        // Undoes the 16 pixels that SetSize added when the lines were laid out, so the text width
        // need not be measured again.
        w = m_rcRegion.Width() - 16;
    }
    // From the top of the first line to the bottom of the last used one, plus 12: a top of 10 and
    // a bottom of 58 give 60.
    const int h = m_lineBottom[std::size_t(n - 1)] - m_lineTop[0] + 12;

    int left = 0, top = 0;
    // 42 is the offset of 26 plus the 16 added to the width, so this tests the box's right edge.
    // On a screen 1024 wide with w 200, x 700 puts the box at 726, while x 800 would reach 1042
    // and flips it to 584, ending at the cursor.
    if (x + w + 42 >= screen.x)
        left = x - w - 16;
    else
        left = x + 26;
    // Above the cursor if there is room, else below it, else against the bottom of the screen.
    // With h 120, y 300 gives 180; y 100 gives 100 on a screen 768 high, but 80 on one 200 high.
    if (y > h)
        top = y - h;
    else if (y + h < screen.y)
        top = y;
    else
        top = screen.y - h;

    SetPos(left, top); // the lines and the background follow the box
    // The size must be set before LayOutLines, which takes the width of the strings from the box.
    if (!m_bLaidOut) {
        SetSize(w + 16, h);
        LayOutLines();
    }
    m_ptLast = {x, y};
}

// Goes through all strings and not just the used ones, so that lines of a longer item shown before
// are emptied.
void CUIImageTooltipDlg::LayOutLines()
{
    const UIRect box = m_rcRegion;
    for (int i = 0; i < kMaxLines; ++i) {
        CR4UIString* s = m_pStrings[std::size_t(i)];
        if (!s)
            continue;
        const Line& line = m_lines[std::size_t(i)];
        if (i >= m_iLineCount) {
            s->SetString({});
            continue;
        }
        s->SetColor(line.color);
        s->SetStyleFlag(1, line.align);
        const UIRect r = s->Region();
        // Only the left and right edges change, to 8 pixels inside the box; each string keeps its
        // own height and row.
        s->SetRect({box.left + 8, r.top, box.right - 8, r.bottom});
        s->SetString(line.align == UISTYLE_STRING_ALIGNLEFT ? "  " + line.text : line.text);
    }
    if (m_pBackground)
        m_pBackground->SetRect(box);
    m_bLaidOut = true;
}

// The order matters: the layout is loaded before InitControls looks up the strings in it. If the
// nation has no row, nothing is loaded. The box starts hidden, and the first DisplayTooltip with
// an entry shows it.
CUIImageTooltipDlg* CreateItemTooltip(CR4UIBase* parent)
{
    if (!parent)
        return nullptr;
    auto* tooltip = new CUIImageTooltipDlg();
    tooltip->Init(parent);
    const std::uint8_t nation = OwnPlayer ? OwnPlayer->m_eNation : 0;
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(nation))
        tooltip->LoadFromFile(row->Column(28));
    tooltip->InitControls();
    tooltip->SetVisibleQuiet(false);
    return tooltip;
}
