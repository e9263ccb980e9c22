// The party bars (rows, bars, statuses, selection and the rows the procedure's host reads of them) and the
// class promotion dialog (offer, promotion, refusal).
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/ItemSlot.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/windows/SkillWindowsKit.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::UifElement;
using widgets::Widget;

// WidgetTree makes a window around its controls, so the one control given is taken back out as its
// first child and can be hung into a layout built by hand.
UifElement Element(const Widget& w) { return widgets::WidgetTree("x", {}, {w}).children.front(); }

// The clock of the party tests, which stands still until a test writes it, so a blink depends on
// the chosen number and not on the time the run takes.
std::uint32_t g_tick = 0;
std::uint32_t ManualTick() { return g_tick; }

// Eight rows of seven widgets, each row 20 pixels below the last; the name of odd rows is an edit.
UifElement PartyLayout()
{
    UifElement root = fixtures::UifBase("party", {0, 0, 200, 170});
    for (int r = 0; r < CUIPartyOrForce::kMaxRows; ++r) {
        const int y = 20 * r;
        // The four HP bars of a row share one rectangle, since they stand in for one another. Row
        // 2, for example, has them at y 40 to 48 and the MP bar below at 50 to 54.
        for (const char* id : {"progress_hp_{}", "progress_hp_{}_drop", "progress_hp_{}_slow", "progress_hp_{}_lasting"})
            root.children.push_back(Element({3, fmt::format(fmt::runtime(id), r), {60, y, 160, y + 8}}));
        root.children.push_back(Element({3, fmt::format("progress_mp_{}_curse", r), {60, y + 10, 160, y + 14}}));
        // Type 8 is the edit and 2 the static. Mixing them makes the window prove that it takes
        // either kind as the name, and the upper-case id that the lookup ignores case.
        UifElement name = Element({r % 2 ? 8 : 2, fmt::format("STATIC_NAME_{}", r), {10, y, 58, y + 12}});
        name.children.push_back(Element({6, "text", {10, y, 58, y + 12}, 0, "f"})); // what the name is written into
        root.children.push_back(name);
        // The area spans the whole row, 200 by 18, and is the control the selection tests press.
        root.children.push_back(Element({9, fmt::format("Area_{}", r), {0, y, 200, y + 18}}));
    }
    return root;
}

// Holds a loaded party window with a recording host, an empty player manager and a clock set by
// hand. Members go in through the window's own calls or straight into its list, and the rows are
// then read back through Row.
struct PartyBars : ::testing::Test {
    void SetUp() override
    {
        // One Tick stands for a tenth of a second, which the delay and speed checks count on:
        // seven ticks make 0.7 seconds.
        FrameTime = 0.1f;
        ASSERT_TRUE(widgets::LoadWidgetTree(party, PartyLayout()));
        SetTickMillisecondsSource(&ManualTick);
        OtherPlayerMgr = &others;
    }
    // The clock source and the player manager are globals. They are cleared here because the
    // manager points at a member of this fixture, which is destroyed right after.
    void TearDown() override
    {
        SetTickMillisecondsSource(nullptr);
        OtherPlayerMgr = nullptr;
    }
    const CUIPartyOrForce::Row& Row(int r) const { return party.RowWidgets(r); }
    // Ids count up from 100 and names from m0, so row r holds id 100 + r. HP 50 of 100 and MP 30
    // of 60 both start the bars at 50 percent.
    void AddMembers(int n)
    {
        for (int i = 0; i < n; ++i)
            party.MemberAdd(100 + i, "m" + std::to_string(i), 10, 101, 50, 100, 30, 60);
    }

    // Members are destroyed in reverse order, so the window declared last goes first, while the
    // fonts, the host and the players it may use still exist.
    FixedFont::Install fonts;
    RecordingMainProcHost host;
    CPlayerOtherMgr others;
    CUIPartyOrForce party;
};

TEST_F(PartyBars, TheWindowShowsWhileTheListHoldsMembersAndEachRowItsOwnValues)
{
    EXPECT_FALSE(party.IsVisible()) << "an empty list after the load";
    for (int r = 0; r < CUIPartyOrForce::kMaxRows; ++r) {
        ASSERT_NE(Row(r).name, nullptr) << "a static or an edit, found ignoring case";
        ASSERT_NE(Row(r).area, nullptr);
        EXPECT_FALSE(Row(r).hp->IsVisible());
        // Bars count in percent and not in points, so members with different maximums fit the same
        // range.
        EXPECT_EQ(Row(r).hp->Max(), 100);
    }
    party.MemberAdd(7, "Lead", 30, 101, 80, 200, 10, 40);
    EXPECT_TRUE(party.IsVisible());
    // 80 of 200 is 40 percent and, for MP, 10 of 40 is 25. A new member's bar starts at its target
    // instead of sliding there.
    EXPECT_EQ(Row(0).hp->Target(), 40);
    EXPECT_EQ(Row(0).hp->Value(), 40.0f) << "at once";
    EXPECT_EQ(Row(0).marker->Target(), 40);
    EXPECT_EQ(Row(0).slow->Target(), 40);
    EXPECT_EQ(Row(0).mp->Target(), 25);
    EXPECT_EQ(Row(0).name->GetString(), "Lead");
    EXPECT_TRUE(Row(0).name->IsVisible());

    // A maximum of 0 leaves the row as it was; an MP maximum of 0 only the MP bar.
    party.MemberAdd(8, "Zero", 1, 101, 5, 0, 5, 10);
    // 300 of 100 would be 300 percent. The member before it is not drawn but still takes row 1, so
    // this one lands in row 2.
    party.MemberAdd(9, "NoMp", 1, 101, 300, 100, 5, 0);
    EXPECT_FALSE(Row(1).name->IsVisible());
    EXPECT_EQ(Row(1).hp->Target(), 0);
    EXPECT_EQ(Row(2).hp->Target(), 100) << "clamped to the bar's range";
    EXPECT_EQ(Row(2).mp->Target(), 0);

    // Changing the list directly draws nothing by itself; RefreshBars has to follow to bring the
    // rows in line with it.
    party.Members().pop_back();
    party.RefreshBars();
    EXPECT_TRUE(party.IsVisible()) << "removing members while one remains keeps it";
    EXPECT_FALSE(Row(2).name->IsVisible()) << "the freed row is hidden";
    EXPECT_FALSE(Row(2).mp->IsVisible());
    party.MemberClear();
    EXPECT_FALSE(party.IsVisible());
    EXPECT_FALSE(Row(0).name->IsVisible());
    EXPECT_FALSE(Row(0).mp->IsVisible());
}

// Rows follow the position in the list and not the member. When the second of three leaves, m2
// moves up into row 1 and it is row 2 that empties.
TEST_F(PartyBars, AMemberWhoLeavesFreesTheLastRow)
{
    AddMembers(3);
    party.Tick();
    party.Members().erase(std::next(party.Members().begin())); // the second leaves, as the party packet does
    party.RefreshBars();
    // Tick chooses between the HP bar and the marker for each member, so it runs once more to
    // prove that it does not bring the freed row back.
    party.Tick();
    EXPECT_EQ(Row(1).name->GetString(), "m2");
    // The widgets are of different classes, and a braced list in a range loop needs one common
    // type, hence the casts to the base.
    for (const CR4UIBase* w : {static_cast<const CR4UIBase*>(Row(2).name), static_cast<const CR4UIBase*>(Row(2).hp),
                               static_cast<const CR4UIBase*>(Row(2).marker), static_cast<const CR4UIBase*>(Row(2).mp)})
        EXPECT_FALSE(w->IsVisible()) << w->ID();
    EXPECT_TRUE(Row(1).hp->IsVisible());
}

TEST_F(PartyBars, HealthChangesMoveTheBarsAfterADelayAndANinthMemberHasNoRow)
{
    AddMembers(9);
    ASSERT_EQ(party.Members().size(), 9u) << "the ninth is kept";
    // 50 of 100 and 30 of 60 are the 50 percent already shown, so no new movement starts and the
    // delay stays 0.
    party.MemberHPChange(100, 50, 100, 30, 60);
    EXPECT_EQ(Row(0).hp->Delay(), 0.0f) << "the same percentage leaves the bar alone";
    // Both bars now aim at 100 percent, but the shown value stays at 50 until the delay has run
    // out.
    party.MemberHPChange(100, 100, 100, 60, 60);
    EXPECT_EQ(Row(0).hp->Target(), 100);
    EXPECT_FLOAT_EQ(Row(0).hp->Delay(), 0.7f);
    EXPECT_FLOAT_EQ(Row(0).hp->Speed(), 50.0f);
    EXPECT_EQ(Row(0).hp->Value(), 50.0f);
    // Seven ticks of 0.1 seconds use up the delay of 0.7. The eighth moves the bar by 50 * 0.1 = 5
    // points, from 50 to 55.
    for (int i = 0; i < 7; ++i)
        party.Tick(); // the delay
    party.Tick();
    EXPECT_NEAR(Row(0).hp->Value(), 55.0f, 0.01f) << "50 points a second";
    EXPECT_NEAR(Row(0).mp->Value(), 55.0f, 0.01f);

    party.MemberHPChange(108, 1, 0, 1, 0); // the ninth: nothing
    // Index 8 is the ninth member, id 108. Having no row, it keeps even its stored maximum of 100
    // when a change for it arrives.
    EXPECT_EQ(std::next(party.Members().begin(), 8)->hpMax, 100);
    party.MemberHPChange(101, 10, 0, 1, 0); // a maximum of 0 stores the values and leaves the bars
    EXPECT_EQ(std::next(party.Members().begin(), 1)->hpMax, 0);
    EXPECT_EQ(Row(1).hp->Target(), 50);
}

TEST_F(PartyBars, StatusesSwapTheHPBarForTheMarkerWhichBlinksWithBoth)
{
    AddMembers(2);
    PartyMember& m = party.Members().front();
    // The cases run on one window, so each starts from what the last one left. The first status
    // alone shows the marker; with both, the marker is seen at 3000 and gone at 4000 although only
    // the clock differs; the second alone shows neither of the two bars. The last case proves that
    // the HP bar returns once both are cleared, even at the highest tick.
    struct Case {
        bool s1, s2;
        std::uint32_t tick;
        bool hp, marker;
    } cases[] = {{false, false, 1000, true, false}, {true, false, 2000, false, true}, {true, true, 3000, false, true},
                 {true, true, 4000, false, false},  {false, true, 3000, false, false}, {false, false, 0xFFFFFFFFu, true, false}};
    for (const Case& c : cases) {
        // The statuses are written straight into the member; the next Tick picks them up without a
        // RefreshBars.
        m.status1 = c.s1;
        m.status2 = c.s2;
        g_tick = c.tick;
        party.Tick();
        EXPECT_EQ(Row(0).hp->IsVisible(), c.hp) << c.s1 << c.s2 << " " << c.tick;
        EXPECT_EQ(Row(0).marker->IsVisible(), c.marker) << c.s1 << c.s2 << " " << c.tick;
        EXPECT_TRUE(Row(0).mp->IsVisible());
        EXPECT_TRUE(Row(1).hp->IsVisible()) << "the other row keeps its bar";
    }
}

TEST_F(PartyBars, ARowClickTargetsTheLivingMemberAndTheHostReadsTheSelection)
{
    auto npc = std::make_unique<CPlayerNPC>();
    // Id 101 is the second member that AddMembers makes, so a press on row 1 finds this NPC. The
    // manager takes ownership, and the raw pointer is kept for comparing and for changing its
    // state.
    npc->m_iID = 101;
    CPlayerNPC* raw = others.AddNPC(std::move(npc));
    AddMembers(3);
    EXPECT_TRUE(party.ReceiveMessage(Row(1).area, UIMSG_PRESSED));
    EXPECT_EQ(party.SelectedRow, 1);
    ASSERT_EQ(host.targets.size(), 1u);
    EXPECT_EQ(host.targets[0], raw);
    std::int32_t id = 0;
    EXPECT_TRUE(party.SelectedMemberId(id));
    EXPECT_EQ(id, 101);
    EXPECT_TRUE(party.HasMember(102));
    EXPECT_FALSE(party.HasMember(5));

    raw->m_eState = PSA_DEAD;
    party.ReceiveMessage(Row(1).area, UIMSG_PRESSED);
    party.ReceiveMessage(Row(0).area, UIMSG_PRESSED); // the own row: nobody among the NPCs and users
    party.ReceiveMessage(Row(0).name, UIMSG_PRESSED);
    EXPECT_TRUE(party.ReceiveMessage(Row(2).area, UIMSG_SCROLL_MOVED));
    // The living member comes first. Then come nullptr for the dead one and for the two presses on
    // row 0, whose id 100 belongs to nobody in the manager. The scroll message on row 2 is taken
    // but adds no target and leaves the selection at 0.
    EXPECT_EQ(host.targets, (std::vector<CPlayerBase*>{raw, nullptr, nullptr, nullptr}));
    EXPECT_EQ(party.SelectedRow, 0);
    // With three members row 5 is empty: the press still counts as handled, but the selection does
    // not move to a row nobody stands in.
    EXPECT_TRUE(party.ReceiveMessage(Row(5).area, UIMSG_PRESSED)) << "a row without a member";
    EXPECT_EQ(party.SelectedRow, 0);
    party.MemberAdd(-5, "neg", 1, 101, 1, 10, 1, 10);
    // Only the count is compared, because a press that clears the target would also record an
    // entry, namely nullptr.
    const std::size_t targets = host.targets.size();
    party.ReceiveMessage(Row(3).area, UIMSG_PRESSED);
    EXPECT_EQ(party.SelectedRow, 3);
    EXPECT_EQ(host.targets.size(), targets) << "a negative id selects the row and leaves the target";
    party.Members().pop_back();
    party.SelectedRow = 0;

    // The outline frames the HP bar and the name, and goes once the selection passes the member count.
    UIRect outline;
    ASSERT_TRUE(party.SelectionOutline(outline));
    // The name {10, 0, 58, 12} and the HP bar {60, 0, 160, 8} together span {10, 0, 160, 12}; two
    // pixels more on each side give this frame.
    EXPECT_EQ(outline, (UIRect{8, -2, 162, 14}));
    // Row 2 is valid while there are three members. Removing the last leaves two, rows 0 and 1, so
    // the outline and the selected id both report failure, although SelectedRow itself still says
    // 2.
    party.SelectedRow = 2;
    party.Members().pop_back();
    EXPECT_FALSE(party.SelectionOutline(outline));
    EXPECT_FALSE(party.SelectedMemberId(id));
    // Release drops the members, the selection and the row pointers together, so no row keeps
    // pointing at a widget after it.
    party.Release();
    EXPECT_TRUE(party.Members().empty());
    EXPECT_EQ(party.SelectedRow, -1);
    EXPECT_EQ(party.RowWidgets(0).hp, nullptr);
}

// --- the class promotion dialog ---

// A skill tree and a hot-key bar that note what the dialog asks of them.
struct NotingSkillTree : CUISkillTreeDlg {
    // Counting replaces the real rebuild, so the tree needs no layout or skill data here.
    void InitIconUpdate() override { ++rebuilds; }
    int rebuilds = 0;
};
struct NotingHotKeys : CUIHotKeyDlg {
    // Replaces reading the stored bar. A count above 0 would mean that the dialog fetched the hot
    // keys from the store.
    void LoadHotKeys() override { ++loads; }
    int loads = 0;
};

// Sets up the dialog for an own player of class 102, whose master class is 107. The host hands out
// the noting tree and hot keys, so the tests can count what a promotion or its refusal asks of
// them.
struct ClassChange : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(widgets::LoadWidgetTree(dialog, widgets::WidgetTree("classchange", {0, 0, 200, 100},
                                                                        {{1, "Btn_Ok", {0, 80, 40, 90}},
                                                                         {1, "Btn_Cancel", {50, 80, 90, 90}},
                                                                         {1, "Btn_Class", {100, 80, 140, 90}},
                                                                         {6, "Text_Waring", {0, 0, 200, 12}, 0, "f"},
                                                                         {6, "Text_info", {0, 20, 200, 32}, 0, "f"},
                                                                         {6, "Text_Message", {0, 40, 200, 52}, 0, "f"}})));
        // Hidden first, so that a visible dialog later is the work of Open and not of the load.
        dialog.SetVisible(false);
        own.m_eClass = 102;
        OwnPlayer = &own;
        host.windows.skillTree = &tree;
        host.windows.hotKey = &hotKeys;
    }
    void TearDown() override { OwnPlayer = nullptr; }
    // Compares ids exactly, case included, and gives nullptr for an unknown one. Text and Visible
    // use the result directly, so they take only ids from the layout above, and Text only those of
    // the string controls.
    CR4UIBase* Child(const char* id) const
    {
        for (CR4UIBase* c : dialog.Children())
            if (c->ID() == id)
                return c;
        return nullptr;
    }
    std::string Text(const char* id) const { return static_cast<CR4UIString*>(Child(id))->GetString(); }
    bool Visible(const char* id) const { return Child(id)->IsVisible(); }

    FixedFont::Install fonts;
    // The range has to cover the messages 1301 to 1303 and the class text 1412 that the dialog
    // looks up.
    NumberedTextsTable texts{1300, 1425};
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    NotingSkillTree tree;
    NotingHotKeys hotKeys;
    CUIClassChange dialog;
};

TEST_F(ClassChange, TheKindsShowTheirTextsAndButtons)
{
    // The order matters: kind 9 has to follow kind 1, because the 1303 it expects is what kind 1
    // left in the control.
    struct Case {
        int kind;
        std::string message;
        bool ok, cancel, cls, info;
    } cases[] = {{2, "text 1302", true, false, false, false},
                 {3, "text 1301", true, false, false, false},
                 {1, "text 1303", false, true, true, true},
                 {9, "text 1303", false, false, false, false}}; // another kind leaves the text unchanged
    for (const Case& c : cases) {
        dialog.Open(c.kind);
        EXPECT_TRUE(dialog.IsVisible());
        EXPECT_EQ(Text("Text_Message"), c.message) << c.kind;
        EXPECT_TRUE(Visible("Text_Message"));
        EXPECT_EQ(Visible("Btn_Ok"), c.ok) << c.kind;
        EXPECT_EQ(Visible("Btn_Cancel"), c.cancel) << c.kind;
        EXPECT_EQ(Visible("Btn_Class"), c.cls) << c.kind;
        EXPECT_EQ(Visible("Text_info"), c.info) << c.kind;
        EXPECT_FALSE(Visible("Text_Waring")) << "never shown";
    }
    // Opening kind 9 hid this control but left its text, so what kind 1 wrote can still be read.
    EXPECT_EQ(Text("Text_info"), "text 1412") << "the master class of 102";
    dialog.ReceiveMessage(Child("Btn_Ok"), UIMSG_SCROLL_MOVED);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.ReceiveMessage(Child("Btn_Cancel"), UIMSG_PRESSED));
    EXPECT_FALSE(dialog.IsVisible());
    // Cancelling only closes the dialog; the server hears nothing.
    EXPECT_TRUE(players.sent.empty());
}

TEST_F(ClassChange, APromotionAndItsRefusalRestoreClassTreeAndHotKeys)
{
    // The slot gives the promotion something to remove. The bar holds it by a plain pointer, so
    // the test does not delete it.
    hotKeys.entries[0][0] = new ItemSlot();
    dialog.Open(1);
    EXPECT_TRUE(dialog.ReceiveMessage(Child("Btn_Class"), UIMSG_PRESSED));
    EXPECT_EQ(own.m_eClass, 107);
    ASSERT_EQ(players.sent.size(), 1u);
    // The third byte is the new class, so the request carries 107 and not the 102 it came from.
    EXPECT_EQ(players.sent[0], (std::vector<std::uint8_t>{0x34, 0x02, 107, 0x00}));
    EXPECT_EQ(host.Count("refresh state page"), 1);
    EXPECT_EQ(tree.rebuilds, 1);
    EXPECT_EQ(hotKeys.entries[0][0], nullptr) << "the hot keys of the old class are deleted";
    EXPECT_FALSE(dialog.IsVisible());

    // The class changes on the client as soon as the button is pressed, before the server answers.
    // A refusal therefore has to undo it and refresh the tree and the state page a second time.
    dialog.RevertClassChange(); // the server's result 0
    EXPECT_EQ(own.m_eClass, 102);
    EXPECT_EQ(tree.rebuilds, 2);
    EXPECT_EQ(hotKeys.loads, 0) << "the hot keys come back as the promotion found them, not from the store";
    EXPECT_EQ(host.Count("refresh state page"), 2);
    EXPECT_FALSE(dialog.IsVisible());
}

// The promotion with the real skill windows: the bar the refusal brings back is the one the promotion
// deleted, whatever was placed and saved since.
TEST(ClassChangeHotKeys, ARefusalBringsBackTheBarAsThePromotionFoundIt)
{
    SkillWindowsKit k;
    k.AddSkill(105001);
    k.skills.skills.push_back(SkillKit::Skill(490001, 0, 1)); // an item skill
    k.Build();
    k.host.Store("Count", {1});
    // The two zeros put the skill into entries[0][0] and the third number is its id, as the checks
    // after the load show.
    k.host.Store("Data0", {0, 0, 105001});
    k.bar.LoadHotKeys();
    ASSERT_NE(CUIHotKeyDlg::SkillRow(k.bar.entries[0][0]), nullptr);

    CUIClassChange dialog;
    // The promotion button is enough: opening, promoting and refusing all work without the other
    // controls.
    ASSERT_TRUE(widgets::LoadWidgetTree(dialog, widgets::WidgetTree("classchange", {0, 0, 200, 100},
                                                                    {{1, "Btn_Class", {100, 80, 140, 90}}})));
    dialog.Open(1);
    dialog.ReceiveMessage(dialog.FindChildButton("Btn_Class"), UIMSG_PRESSED);
    EXPECT_EQ(k.bar.entries[0][0], nullptr);
    // This changes both the bar and its stored copy, so the refusal cannot get the old bar back by
    // reading the store. It must use what the promotion kept, and write that back.
    ASSERT_TRUE(k.bar.PlaceItemSkill(2, k.skills.Row(490001))); // placed and saved after the promotion

    dialog.RevertClassChange();
    const __TABLE_UPC_SKILL* first = CUIHotKeyDlg::SkillRow(k.bar.entries[0][0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dwID, 105001u);
    // What was placed in between is dropped and not merged into the old bar.
    EXPECT_EQ(k.bar.entries[0][2], nullptr);
    EXPECT_EQ(k.host.Stored("Count"), std::vector<std::int32_t>{1}) << "and stored so";
    EXPECT_EQ(k.host.Stored("Data0"), (std::vector<std::int32_t>{0, 0, 105001}));

    // A second refusal finds nothing deleted: the bar stays.
    dialog.RevertClassChange();
    EXPECT_NE(k.bar.entries[0][0], nullptr);
}

TEST_F(ClassChange, AMasterClassStaysAndARefusalWithoutAnOfferChangesNothing)
{
    // No promotion came before, so there is no old class to return to. The class stays as it is,
    // and the skill tree is not rebuilt.
    dialog.RevertClassChange();
    EXPECT_EQ(own.m_eClass, 102) << "no class was remembered";
    EXPECT_EQ(tree.rebuilds, 0);

    // 105 is a master class already, so the promotion maps it to itself. The request is still
    // sent, with the unchanged class in it.
    own.m_eClass = 105;
    dialog.Open(1);
    dialog.ReceiveMessage(Child("Btn_Class"), UIMSG_PRESSED);
    EXPECT_EQ(own.m_eClass, 105);
    EXPECT_EQ(players.sent.back(), (std::vector<std::uint8_t>{0x34, 0x02, 105, 0x00}));
}

} // namespace
