// The helper's panel: its kit (switches, sliders with steps, section headers, texts cut to a length), the
// mouse on the launcher, tabs, switches, sliders, slots, the monster list and the panel's drag, what the
// pages show, and skills and items dropped on the slots. Settings changed by the panel land in Option.ini.
#include "R4Base/base/BasePath.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/OptionIniPath.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CodeDrawnRects.h"
#include "platform/profile/ProfileFile.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/client/windows/SkillWindowsKit.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colour Lines() expects of the helper's chat lines; a line in another colour fails the test
// that reads it.
constexpr std::uint32_t kNotice = 0xFFFFFF00;

// A row of the skill table. The target kind decides which slots take the skill: the tests use 7
// for one that belongs in the Attack slots, and 1 for one that the Attack slots refuse and the
// Support slots take.
__TABLE_UPC_SKILL Skill(std::uint32_t id, const char* name, int targetKind)
{
    __TABLE_UPC_SKILL s;
    s.dwID = id;
    s.szCol2 = name;
    TableCol::SkillTargetKind(s) = targetKind;
    return s;
}

// A row of the item table. useSkill links an item to the skill it casts, so a dropped Red Potion
// fills a slot with skill 490010 and item 389010000; 0 means the item casts nothing and is
// refused.
__TABLE_ITEM_BASIC Item(std::uint32_t id, const char* name, int useSkill)
{
    __TABLE_ITEM_BASIC b;
    b.dwID = id;
    TableCol::ItemName(b) = name;
    TableCol::ItemUseSkill(b) = useSkill;
    return b;
}

// Runs a helper against recorded drawing, a recorded host and a temporary Option.ini. A test draws
// a frame, finds a control by the id of its hit rectangle, sends the mouse there, then checks the
// settings, the chat lines and the file. The globals the helper reads point into this fixture
// while a test runs.
struct GeniePanel : ::testing::Test {
    void SetUp() override
    {
        // The folder is made but not Option.ini, so a test can show that an action saved nothing
        // by checking that the file is still absent.
        fs::create_directories(dir.Path() / "Game");
        SetBasePath((dir.Path() / "Game").string());
        // The skills the potions cast need rows of their own here, because the pages name a slot
        // by its skill: a Red Potion slot shows as "Small Heal".
        ASSERT_TRUE(fixtures::LoadRows(tables.Tables().Skills,
                                       {Skill(101001, "Slash", 7), Skill(101002, "Blessing", 1),
                                        Skill(101003, "Cure", 3), Skill(490010, "Small Heal", 1),
                                        Skill(490020, "Mana Draught", 1)}));
        ASSERT_TRUE(fixtures::LoadRows(tables.Tables().ItemBasic,
                                       {Item(389010000, "Red Potion", 490010), Item(910004000, "Big Red Potion", 490010),
                                        Item(389020000, "Blue Potion", 490020), Item(120050000, "Sword", 0)}));
        host.exists = true;
        host.windows.messageWnd = &messages;
        host.windows.genie = &genie;
        OwnPlayer = &own;
        // The nation decides who is hostile: an NPC given the same nation 1 stays off the monster
        // list.
        own.m_eNation = 1;
        OtherPlayerMgr = &others;
        genie.Init(&manager);
        // The argument is the screen width, from which the panel is centred.
        genie.InitPanel(1024);
        genie.SetVisible(true);
    }
    // The globals must let go of the fixture's members before these are destroyed.
    // SelectedIconInfo is reset too, since the drop test leaves it pointing at an item slot local
    // to that test. Both base path strings are put back as they were, without going through
    // SetBasePath.
    void TearDown() override
    {
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        SelectedIconInfo = {};
        BasePath = savedBase;
        BasePathAsGiven = savedAsGiven;
    }

    fs::path File() const { return dir.Path() / "Game" / "Option.ini"; }
    // The fallback text keeps a key that is absent apart from one written with an empty value,
    // which reads as "".
    std::string Written(const char* key) const
    {
        return platform::GetPrivateProfileString("Genie", key, "<missing>", File());
    }
    void Frame()
    {
        recorder.NewFrame();
        genie.Render();
    }
    // A left press and release at p after a frame; the press's result.
    std::uint32_t Click(UIPoint p) { return recorder.Click(genie, p); }
    // Clicks the control with this hit id. The assertion leaves this helper only, so the calling
    // test goes on after a missing rectangle and may report further failures.
    void ClickId(int id)
    {
        const UIPoint p = recorder.Centre(genie, id);
        ASSERT_NE(p.x, -100) << "no hit rectangle " << id;
        Click(p);
    }
    // Brings up a page: id 1 is the launcher and 10 + tab the tab's button. The closing frame
    // matters, because the slider, slot and hit lists then describe the new page and not the one
    // shown before.
    void Open(int tab)
    {
        if (!genie.IsOpen())
            ClickId(1);
        ClickId(10 + tab);
        Frame();
    }
    // The texts of the chat lines so far, oldest first, with their colour checked on the way.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const __ChatLine& l : messages.Messages()) {
            EXPECT_EQ(l.color, kNotice) << l.text;
            out.push_back(l.text);
        }
        return out;
    }
    // The manager takes ownership; the returned pointer lets a test change the NPC's nation or
    // state afterwards.
    CPlayerNPC* AddNpc(int id, const std::string& name, int level)
    {
        auto npc = std::make_unique<CPlayerNPC>();
        npc->m_iID = id;
        npc->m_szName = name;
        npc->m_iLevel = level;
        return others.AddNPC(std::move(npc));
    }
    // Draws first, because SlotRects() describes the page last drawn. A slot that is not on that
    // page fails the test and gives a point off the screen, so that what follows cannot hit
    // another slot by chance.
    UIPoint SlotCentre(GenieSlotKind kind, int index)
    {
        Frame();
        for (const auto& r : genie.SlotRects())
            if (r.kind == kind && r.index == index)
                return {(r.rect.left + r.rect.right) / 2, (r.rect.top + r.rect.bottom) / 2};
        ADD_FAILURE() << "slot not drawn";
        return {-100, -100};
    }

    // Member initialisers run before SetUp, so these two hold the paths from before the fixture
    // changes them.
    std::string savedBase = BasePath;
    std::string savedAsGiven = BasePathAsGiven;
    TempDir dir;
    ScopedTextsTable tables{{}};
    CodeDrawnRecorder recorder;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
    CUIMessageWnd messages;
    CUIGenie genie;
};

// The limit counts the two dots: 22 characters pass unchanged, while 23 become the first 20 and
// "..", again 22 long.
TEST(GenieKit, TextsAreCutToTheirLengthAndSlidersMoveInStepsFromTheirMinimum)
{
    EXPECT_EQ(FitTextLength("Abcdefghijklmnopqrstuv", 22), "Abcdefghijklmnopqrstuv");
    EXPECT_EQ(FitTextLength("Abcdefghijklmnopqrstuvw", 22), "Abcdefghijklmnopqrst..");
    EXPECT_EQ(FitTextLength("", 3), "");

    // The track is 386 pixels wide. In the last case the cursor is 8 pixels in, which is about 2.9
    // of the span of 140; adding a half and truncating gives k = 3, the nearest step is 5, and the
    // minimum of 10 makes it 15.
    struct Case {
        int min, max, step, cursorX, expected;
    };
    // The track runs from x 100 to 486.
    const Case cases[] = {
        {10, 150, 5, 100 + 197, 80}, // 51 %: k = trunc(71.4 + 0.5) = 71, rounded to 70
        {5, 95, 5, 40, 5},           // left of the track
        {5, 95, 5, 900, 95},         // right of it
        {5, 60, 1, 486, 60},
        {5, 60, 0, 100, 5}, // a step below 1 counts as 1
        {10, 150, 5, 100 + 4, 10}, // k = 1 rounds down to the minimum
        {10, 150, 5, 100 + 8, 15}, // k = 3 rounds half up
    };
    for (const Case& c : cases) {
        // No case expects -1, so a slider that writes nothing is noticed.
        int value = -1;
        const CUIGenie::GenieSlider s{100, {100, 220, 486, 226}, c.min, c.max, c.step, &value};
        CUIGenie::SetSliderFromMouse(s, c.cursorX);
        EXPECT_EQ(value, c.expected) << c.min << ".." << c.max << " step " << c.step << " at " << c.cursorX;
    }
    int untouched = 7;
    // Left and right are both 10, so a share of the width would be a division by zero.
    CUIGenie::SetSliderFromMouse({1, {10, 0, 10, 6}, 0, 10, 1, &untouched}, 50);
    EXPECT_EQ(untouched, 7) << "a track without width changes nothing";
}

TEST_F(GeniePanel, TheLauncherOpensThePanelCentredAndTheControlsRegisterWhereTheyAreDrawn)
{
    // The panel is 430 wide, and (1024 - 430) / 2 = 297.
    EXPECT_EQ(genie.PanelPos(), (UIPoint{297, 110}));
    Frame();
    EXPECT_EQ(genie.LauncherRect(), (UIRect{10, 120, 38, 148}));
    EXPECT_EQ(CodeDrawnRecorder::HitIds(genie), std::vector<int>{1}) << "closed: only the launcher";

    ClickId(1);
    ASSERT_TRUE(genie.IsOpen());
    Frame();
    EXPECT_EQ(genie.PanelRect(), (UIRect{297, 110, 727, 610}));
    // The origin of the page inside the frame: 22 right of and 78 below the panel's corner, so 297
    // + 22 and 110 + 78. The expected rectangles below are offsets from it.
    const int ox = 319, oy = 188;
    // The sliders of the ATTACK page: their tracks and the settings they edit.
    ASSERT_EQ(genie.Sliders().size(), 3u);
    // The addresses are compared, not the values, because a slider writes straight into the
    // setting it points to.
    const std::pair<int, int*> expected[] = {{100, &genie.Settings().recoverySkillPct},
                                             {101, &genie.Settings().attackRange},
                                             {102, &genie.Settings().activityRange}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& s = genie.Sliders()[i];
        EXPECT_EQ(s.id, expected[i].first);
        EXPECT_EQ(s.setting, expected[i].second);
        // Rows are 34 pixels apart and a track is 6 high: the second one runs from y 188 + 254 =
        // 442 to 448.
        EXPECT_EQ(s.track, (UIRect{ox, oy + 220 + 34 * int(i), ox + 386, oy + 226 + 34 * int(i)}));
    }
    EXPECT_EQ(genie.Sliders()[1].step, 1);
    // A switch's hit rectangle runs over its label and its state (6 pixels a character here).
    const auto& hits = genie.HitRects();
    const auto toggle = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.id == 20; });
    ASSERT_NE(toggle, hits.end());
    // Eleven label characters take 66 pixels and 76 more follow, so the right edge is 319 + 142 =
    // 461.
    EXPECT_EQ(toggle->rect, (UIRect{ox, oy - 2, ox + 6 * 11 + 76, oy + 20}));
    // Twelve slots: six attack slots then six heal slots, 53 pixels apart.
    ASSERT_EQ(genie.SlotRects().size(), 12u);
    // A slot is 44 pixels square, which leaves a gap of 9 to the next. Slot 1 starts at 319 + 57 =
    // 376.
    EXPECT_EQ(genie.SlotRects()[1].rect, (UIRect{ox + 4 + 53, oy + 50, ox + 4 + 53 + 44, oy + 94}));
    EXPECT_EQ(genie.SlotRects()[6].kind, GenieSlotKind::Heal);
    EXPECT_TRUE(recorder.Drew("STOPPED"));
    EXPECT_TRUE(recorder.Drew("Press START to begin hunting here."));
    EXPECT_TRUE(recorder.Drew("60% HP"));
    EXPECT_TRUE(recorder.Drew("25 m"));

    ClickId(2);
    EXPECT_FALSE(genie.IsOpen());
}

TEST_F(GeniePanel, SwitchesTabsAndClearButtonsChangeTheirSettingAndSaveIt)
{
    // The pointer to member lets one loop flip any switch and read it back; key is the name under
    // which the same flag is saved.
    struct Case {
        int tab, id;
        bool GenieSettings::*flag;
        const char* key;
    };
    const Case cases[] = {
        {0, 20, &GenieSettings::attackMode, "AttackMode"},     {0, 21, &GenieSettings::basicAttack, "BasicAttack"},
        {1, 22, &GenieSettings::recoveryMode, "RecoveryMode"}, {1, 23, &GenieSettings::useHpPotion, "UseHpPotion"},
        {1, 24, &GenieSettings::useMpPotion, "UseMpPotion"},   {1, 25, &GenieSettings::rest, "Rest"},
        {2, 26, &GenieSettings::supportMode, "SupportMode"},   {3, 27, &GenieSettings::autoLoot, "AutoLoot"},
        {3, 28, &GenieSettings::returnToStart, "ReturnToStart"}, {3, 29, &GenieSettings::stopWhenFull, "StopWhenFull"},
    };
    for (const Case& c : cases) {
        Open(c.tab);
        EXPECT_EQ(genie.CurrentTab(), c.tab);
        // The old value is taken from the settings, so the check does not depend on which switches
        // start on.
        const bool before = genie.Settings().*c.flag;
        ClickId(c.id);
        EXPECT_NE(genie.Settings().*c.flag, before) << c.key;
        EXPECT_EQ(Written(c.key), before ? "0" : "1") << c.key;
    }

    // These two work as a choice, not as switches: 31 sets targetAll to false and 30 sets it to
    // true.
    Open(4);
    ClickId(31);
    EXPECT_FALSE(genie.Settings().targetAll);
    EXPECT_EQ(Written("TargetAll"), "0");
    ClickId(30);
    EXPECT_EQ(Written("TargetAll"), "1");

    // The slots are filled directly, one in each list, to show that a clear button empties its own
    // list and leaves the others alone.
    genie.AttackSlots()[2] = {101001, 0, "a.dxt"};
    genie.HealSlots()[0] = {101003, 0, "c.dxt"};
    genie.SupportSlots()[11] = {101002, 0, "b.dxt"};
    genie.SetSupportRecastIn(11, 42.5f);
    Open(0);
    ClickId(35);
    EXPECT_EQ(genie.AttackSlots()[2], GenieSlot{});
    EXPECT_EQ(genie.HealSlots()[0].skillId, 101003) << "only its own list";
    // Empty entries still keep their separators: six slots give five bars and twelve give eleven,
    // so positions survive in the file.
    EXPECT_EQ(Written("AttackSlots"), "|||||");
    ClickId(36);
    EXPECT_EQ(genie.HealSlots()[0], GenieSlot{});
    Open(2);
    ClickId(37);
    EXPECT_EQ(genie.SupportSlots()[11], GenieSlot{});
    // A lower bound, since time may pass between setting 42.5 seconds and this check.
    EXPECT_GE(genie.SupportRecastSecondsLeft(11), 40) << "emptying leaves the recast times";
    EXPECT_EQ(Written("SupportSlots"), "|||||||||||");
}

TEST_F(GeniePanel, ItsButtonsKeepTheirGradientUnderTheCursor)
{
    Open(4);
    for (int id : {32, 2}) { // "Clear" and the frame's "X"
        UIRect button{};
        for (const auto& h : genie.HitRects())
            if (h.id == id)
                button = h.rect;
        const UIPoint over{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        // A mouse move with no button held puts the cursor over the button; the frame after it
        // draws the hovered look.
        genie.HandleMouse(0, over, over);
        Frame();
        const std::uint32_t colour = id == 2 ? 0xFF5A2018 : 0xFF3B3326;
        // The button must still shade from its base colour mixed 15 percent towards white to the
        // same colour mixed 35 percent towards black. A flat hover colour would not match.
        EXPECT_TRUE(recorder.HasQuad(button.left, button.top, button.Width(), button.Height(),
                                     LerpColor(colour, 0xFFFFFFFF, 0.15f), LerpColor(colour, 0xFF000000, 0.35f)))
            << id;
    }
}

TEST_F(GeniePanel, ASliderFollowsTheCursorWhileHeldAndWritesTheFileOnceReleased)
{
    Open(0);
    const auto track = genie.Sliders()[1].track; // attack range 5..60
    // Seven pixels above the track: the press still takes hold, because the area that can be
    // grabbed is larger than the drawn track.
    const UIPoint onKnob{track.left + 10, track.top - 7}; // within the grown rectangle only
    EXPECT_EQ(genie.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, onKnob, onKnob), 5u);
    EXPECT_EQ(genie.ActiveSlider(), 101);
    // Far right gives the maximum of 60 and far left the minimum of 5. The order matters below,
    // since 5 is the value the release must save.
    for (const auto& [x, expected] : {std::pair{track.right + 200, 60}, std::pair{track.left - 200, 5}}) {
        const UIPoint p{x, 700}; // far from the track: a held slider still follows
        EXPECT_EQ(genie.HandleMouse(MOUSE_LBDOWN, p, p), 5u);
        EXPECT_EQ(genie.Settings().attackRange, expected);
    }
    EXPECT_FALSE(fs::exists(File())) << "nothing written while the button is held";
    // No button flag in the call is what ends the hold and triggers the save.
    genie.HandleMouse(0, {0, 0}, {0, 0});
    EXPECT_EQ(genie.ActiveSlider(), -1);
    EXPECT_EQ(Written("AttackRange"), "5");
    // With the file deleted, another idle call would bring it back if the helper still had a save
    // pending.
    fs::remove(File());
    genie.HandleMouse(0, {0, 0}, {0, 0});
    EXPECT_FALSE(fs::exists(File())) << "written once";
}

TEST_F(GeniePanel, TheTitleBarDragsThePanelWithinTheScreenAndClicksOnThePanelAreConsumed)
{
    Open(0);
    const UIPoint grab{297 + 200, 110 + 10};
    EXPECT_EQ(genie.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, grab, grab), 5u);
    // The third argument stays at the point of the press while the cursor moves on.
    genie.HandleMouse(MOUSE_LBDOWN, {5000, 5000}, grab);
    // The panel is 430 by 500, so on a screen of 1024 by 768 its corner can reach 1024 - 430 = 594
    // and 768 - 500 = 268.
    EXPECT_EQ(genie.PanelPos(), (UIPoint{594, 268}));
    genie.HandleMouse(MOUSE_LBDOWN, {-5000, -5000}, grab);
    EXPECT_EQ(genie.PanelPos(), (UIPoint{0, 0}));
    genie.HandleMouse(0, {300, 300}, {300, 300});
    // The button is down but there is no new press, so the panel must not jump to the cursor.
    genie.HandleMouse(MOUSE_LBDOWN, {600, 600}, {600, 600});
    EXPECT_EQ(genie.PanelPos(), (UIPoint{0, 0})) << "the drag ended with the release";

    // The panel now sits in the corner; drawing registers its controls at their new places before
    // the next clicks.
    Frame();
    const UIPoint blank{5, 300}; // inside the panel, on no control, below the title bar
    // The results tell the three situations apart: 5 for a press the panel takes, 4 for a cursor
    // merely resting on it, and 0 outside it or while it is hidden, so the press is left for
    // others.
    EXPECT_EQ(genie.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, blank, blank), 5u);
    EXPECT_EQ(genie.HandleMouse(0, blank, blank), 4u);
    EXPECT_EQ(genie.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {900, 700}, {900, 700}), 0u);
    genie.SetVisible(false);
    EXPECT_EQ(genie.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, blank, blank), 0u);
}

TEST_F(GeniePanel, ARightClickEmptiesTheSlotUnderItOnThePageShownOnly)
{
    // Both pages get a skill at the same index, so that a click which ignored the page shown would
    // empty the second one too.
    genie.AttackSlots()[3] = {101001, 0, "a.dxt"};
    genie.SupportSlots()[3] = {101002, 0, "b.dxt"};
    Open(0);
    // On a switch: nothing.
    const UIPoint toggle = recorder.Centre(genie, 20);
    genie.HandleMouse(MOUSE_RBCLICK | MOUSE_RBDOWN, toggle, toggle);
    EXPECT_TRUE(genie.Settings().attackMode);
    EXPECT_FALSE(fs::exists(File()));

    // This draws the page, so the slot rectangles are current before the cursor is placed.
    const UIPoint slot = SlotCentre(GenieSlotKind::Attack, 3);
    Frame(); // the tooltip names the skill under the cursor
    genie.HandleMouse(0, slot, slot);
    Frame();
    EXPECT_TRUE(recorder.Drew("Slash   [right-click: remove]"));
    EXPECT_EQ(genie.HandleMouse(MOUSE_RBCLICK | MOUSE_RBDOWN, slot, slot), 5u);
    EXPECT_EQ(genie.AttackSlots()[3], GenieSlot{});
    EXPECT_EQ(genie.SupportSlots()[3].skillId, 101002) << "the support page is not shown";
    EXPECT_EQ(Written("AttackSlots"), "|||||");
    // The cursor has not moved, so the same slot now shows the hint for an empty one.
    Frame();
    EXPECT_TRUE(recorder.Drew("Empty - drag a skill here"));
}

TEST_F(GeniePanel, TheMonsterListGroupsHostileMonstersByNameScrollsAndPicksTheFilter)
{
    AddNpc(5, "Orc", 10);
    AddNpc(7, "Orc", 12);
    AddNpc(8, "Guard", 30)->m_eNation = 1; // friendly: never listed
    AddNpc(9, "Wolf", 3)->m_eState = PSA_DEAD;
    AddNpc(11, "", 3);
    genie.ScanMonsters();
    // Of five NPCs the friendly, the dead and the nameless one drop out, and the two Orcs merge
    // into one entry with count 2 and level 12.
    ASSERT_EQ(genie.MonstersInView().size(), 1u);
    EXPECT_EQ(genie.MonstersInView()[0], (CUIGenie::GenieMonsterEntry{"Orc", 2, 12}));

    // Eleven names, "Bata" to "Batk", plus "Orc" make 12 entries. Sorted by name, Orc comes last,
    // at index 11.
    for (int i = 0; i < 11; ++i)
        AddNpc(100 + i, "Bat" + std::string(1, char('a' + i)), 1);
    Open(4); // the tab rescans
    ASSERT_EQ(genie.MonstersInView().size(), 12u);
    EXPECT_EQ(genie.MonstersInView()[0].name, "Bata");
    // Five clicks down, but the list stops at 12 - 9 = 3, with entries 3 to 11 in view; that is
    // why "Bata" is gone and "Orc" can be clicked.
    for (int i = 0; i < 5; ++i)
        ClickId(34);
    Frame();
    EXPECT_EQ(genie.MonsterScroll(), 3) << "12 entries in 9 rows";
    EXPECT_TRUE(recorder.Drew("Orc"));
    EXPECT_TRUE(recorder.Drew("Lv.12   x2"));
    EXPECT_FALSE(recorder.Drew("Bata"));

    genie.Settings().targetAll = false;
    // Rows have the ids 5000 + index in the whole list, not in the visible part. A first click
    // adds the name to the filter and a second one takes it out.
    ClickId(5000 + 11); // Orc
    EXPECT_EQ(genie.Monsters(), std::set<std::string>{"Orc"});
    EXPECT_EQ(Written("Monsters"), "Orc");
    Frame();
    EXPECT_TRUE(recorder.Drew("Attacking only the 1 selected monster type(s)."));
    ClickId(5000 + 11);
    EXPECT_TRUE(genie.Monsters().empty());
    // "Troll" is not in view, yet the clear button must remove it as well.
    genie.Monsters() = {"Orc", "Troll"};
    ClickId(32);
    EXPECT_TRUE(genie.Monsters().empty());
    EXPECT_EQ(Written("Monsters"), "");
    ClickId(33);
    Frame();
    EXPECT_EQ(genie.MonsterScroll(), 2);

    // Open on this page the list follows the zone once a second.
    genie.TickPanel(1000.0f);
    AddNpc(200, "Zombie", 20);
    genie.TickPanel(1000.9f);
    EXPECT_EQ(genie.MonstersInView().size(), 12u);
    genie.TickPanel(1001.0f);
    EXPECT_EQ(genie.MonstersInView().size(), 13u);
    ClickId(2);
    AddNpc(201, "Yeti", 20);
    // Far more than a second has passed, so it is the closed panel that keeps the Yeti out.
    genie.TickPanel(2000.0f);
    EXPECT_EQ(genie.MonstersInView().size(), 13u) << "not while closed";
}

TEST_F(GeniePanel, SkillsAndItemsDroppedOnTheSlotsFillThemOrAreRefusedWithALine)
{
    Open(0);
    const UIPoint attack = SlotCentre(GenieSlotKind::Attack, 1), heal = SlotCentre(GenieSlotKind::Heal, 0);
    EXPECT_FALSE(genie.DropSkill({900, 700}, tables.Tables().Skills.Find(101001), "x.dxt")) << "not on a slot";
    // True means that the drop landed on a slot, not that the slot was filled: a refused skill
    // also returns true, leaves the slot empty and adds a chat line. False leaves the drop to
    // others.
    EXPECT_TRUE(genie.DropSkill(attack, tables.Tables().Skills.Find(101002), "bless.dxt"));
    EXPECT_TRUE(genie.DropSkill(heal, tables.Tables().Skills.Find(101001), "slash.dxt"));
    EXPECT_EQ(genie.AttackSlots()[1], GenieSlot{});
    EXPECT_EQ(genie.HealSlots()[0], GenieSlot{});
    EXPECT_TRUE(genie.DropSkill(attack, tables.Tables().Skills.Find(101001), "slash.dxt"));
    EXPECT_EQ(genie.AttackSlots()[1], (GenieSlot{101001, 0, "slash.dxt"}));
    // An entry is skill, item and icon joined by colons. The leading bar puts it at index 1, and
    // an item of 0 marks a plain skill.
    EXPECT_EQ(Written("AttackSlots"), "|101001:0:slash.dxt||||");

    ItemSlot potion, sword;
    potion.basic = tables.Tables().ItemBasic.Find(389010000);
    potion.iconFile = "potion.dxt";
    sword.basic = tables.Tables().ItemBasic.Find(120050000);
    EXPECT_TRUE(genie.DropItem(heal, potion));
    EXPECT_EQ(genie.HealSlots()[0], GenieSlot{});

    Open(2);
    const UIPoint support = SlotCentre(GenieSlotKind::Support, 8);
    // A wait is left on the slot on purpose, to show further down that filling the slot resets it
    // to 0.
    genie.SetSupportRecastIn(8, 99.5f);
    EXPECT_TRUE(genie.DropItem(support, sword));
    EXPECT_EQ(genie.SupportSlots()[8], GenieSlot{});
    // HelperDrop takes the dragged item from this global, and the window kind in it must be the
    // inventory's.
    SelectedIconInfo = {{WndKindInventory, 1, 4}, &potion};
    EXPECT_TRUE(genie.HelperDrop(support));
    EXPECT_EQ(genie.SupportSlots()[8], (GenieSlot{490010, 389010000, "potion.dxt"}));
    EXPECT_EQ(genie.SupportRecastSecondsLeft(8), 0);
    SelectedIconInfo.pos.wndKind = WndKindInventory + 7; // not from the inventory: not the helper's
    EXPECT_FALSE(genie.HelperDrop(support));
    // The skill replaces the potion entirely: the item id goes back to 0, so nothing of the old
    // entry is left.
    EXPECT_TRUE(genie.DropSkill(support, tables.Tables().Skills.Find(101002), "bless.dxt"));
    EXPECT_EQ(genie.SupportSlots()[8], (GenieSlot{101002, 0, "bless.dxt"}));

    ClickId(2);
    EXPECT_FALSE(genie.DropSkill(support, tables.Tables().Skills.Find(101002), "bless.dxt")) << "panel closed";

    // Four refusals in the order of the drops. Drops that filled a slot or missed the slots add no
    // line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[Wf Helper] Blessing is not an attack skill - put it into the Heal or Support slots.",
                           "[Wf Helper] Slash is an attack skill - put it into the Attack slots.",
                           "[Wf Helper] Items can only be placed into the Support slots.",
                           "[Wf Helper] Sword cannot be used.",
                       }));
}

TEST_F(GeniePanel, PagesShowPotionsNextCastsAndTheRunningState)
{
    Open(1);
    ASSERT_TRUE(recorder.Text("none in inventory"));
    EXPECT_EQ(recorder.Text("none in inventory")->color, 0xFFE8553F);
    // The first potion found in the helper's own order is the one shown, not the one with the
    // larger count: 3 of the item in row 6 win over 9 of the one in row 17.
    host.bagCounts[910004000] = 3; // HP row 6
    host.bagCounts[389010000] = 9; // HP row 17
    host.bagCounts[389020000] = 2; // MP row 1
    Frame();
    ASSERT_TRUE(recorder.Text("Big Red Potion x3"));
    EXPECT_EQ(recorder.Text("Big Red Potion x3")->color, 0xFF4CE070);
    ASSERT_TRUE(recorder.Text("Blue Potion x2"));
    EXPECT_EQ(recorder.Text("Blue Potion x2")->color, 0xFF63B4FF);

    // A dead character cannot start: the click leaves the helper stopped and explains itself in
    // the chat.
    own.m_eState = PSA_DEAD;
    ClickId(3);
    EXPECT_FALSE(genie.IsRunning());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().back().text, "[Wf Helper] You cannot start while dead.");
    own.m_eState = PSA_STAND;

    // Four filled slots, one more than the list of next casts shows. They are planted with gaps so
    // that the printed number, index + 1, differs from the line's place in the list.
    genie.SupportSlots()[1] = {101002, 0, "a.dxt"};
    genie.SupportSlots()[4] = {490010, 389010000, "b.dxt"};
    genie.SupportSlots()[8] = {101003, 0, "c.dxt"};
    genie.SupportSlots()[10] = {490020, 0, "d.dxt"};
    Open(2);
    EXPECT_FALSE(recorder.Drew("Next casts"));
    ClickId(3);
    ASSERT_TRUE(genie.IsRunning());
    EXPECT_EQ(messages.Messages().back().text, "[Wf Helper] Started. Attack range 25 m, range of activities 40 m.");
    // Half a second of margin: the page prints whole seconds, so 30.5 shows as 30 even if a moment
    // passes before the frame.
    genie.SetSupportRecastIn(4, 30.5f);
    Frame();
    EXPECT_TRUE(recorder.Drew("RUNNING"));
    EXPECT_TRUE(recorder.Drew("STOP"));
    EXPECT_TRUE(recorder.Drew("2. Blessing  -  0s"));
    EXPECT_TRUE(recorder.Drew("5. Small Heal  -  30s"));
    EXPECT_TRUE(recorder.Drew("9. Cure  -  0s"));
    EXPECT_FALSE(recorder.Drew("11. Mana Draught  -  0s")) << "three lines at most";
    EXPECT_TRUE(recorder.HasQuad(38 - 7, 122, 5, 5, 0xFF4CE070, 0xFF4CE070)) << "the launcher's running light";

    ClickId(3);
    EXPECT_FALSE(genie.IsRunning());
    EXPECT_EQ(messages.Messages().back().text, "[Wf Helper] Stopped: stopped by you.");
    // These two calls, in this order, are what the host recorded over the whole test, from the
    // refused start to the stop.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"disable attack", "move 0 report"}));
}

TEST(GenieSkillDrop, ASkillDraggedFromTheSkillTreeOrTheHotKeyBarOntoAHelperSlotFillsIt)
{
    TempDir dir;
    const std::string savedBase = BasePath, savedAsGiven = BasePathAsGiven;
    SetBasePath(dir.Path().string());
    CodeDrawnRecorder recorder;
    SkillWindowsKit k;
    TableCol::SkillTargetKind(k.AddSkill(105001)) = 1; // a self buff
    k.Build();
    CUIGenie genie;
    // The skill tree and the hot-key bar reach the helper through the host's windows, so it must
    // be set before a drop.
    k.host.windows.genie = &genie;
    genie.InitPanel(1024);
    genie.SetVisible(true);
    genie.SetPanelOpen(true);
    genie.SetTab(CUIGenie::TabSupport);
    // A drop is matched against the slots drawn last, so the support page has to be drawn once
    // before anything is dragged.
    recorder.NewFrame();
    genie.Render();
    const UIRect slot = genie.SlotRects().at(2).rect;

    // The drag is played as the window sees it: cursor on the icon, window in its moving state,
    // then the grab message, which fills g_SkillIconDrag with a copy of the icon.
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::TreeSlot(0)));
    k.tree.SetState(UI_STATE_ICON_MOVING);
    k.tree.ReceiveMessage(k.tree.entries[0][0][0]->icon, UIMSG_ICON_GRAB);
    k.MoveTo(SkillWindowsKit::Centre(slot));
    ASSERT_TRUE(g_SkillIconDrag.entry);
    // Taken before the release, because the drop ends the drag and the entry is gone afterwards.
    const std::string icon = g_SkillIconDrag.entry->iconFile;
    k.tree.ReceiveMessage(g_SkillIconDrag.entry->icon, UIMSG_ICON_UP);

    EXPECT_EQ(genie.SupportSlots()[2], (GenieSlot{105001, 0, icon}));
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr) << "the drag ends";
    EXPECT_EQ(k.IconChildren(k.tree), 1) << "the copy is gone, the tree keeps its own";
    EXPECT_EQ(platform::GetPrivateProfileString("Genie", "SupportSlots", "", dir.Path() / "Option.ini"),
              "||105001:0:" + icon + "|||||||||");

    // From the hot-key bar: the helper takes the skill and the bar keeps its key.
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(105001), "UI\\bar.dxt", &k.bar, 0x20, {});
    k.bar.PlaceDraggedSkill(3);
    g_SkillIconDrag.entry = nullptr;
    // The pointer is kept to prove that the bar still holds the very same entry after the drop and
    // has not made a new one.
    ItemSlot* key = k.bar.entries[0][3];
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(3)));
    k.bar.SetState(UI_STATE_ICON_MOVING);
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_GRAB);
    k.MoveTo(SkillWindowsKit::Centre(genie.SlotRects().at(7).rect));
    // The drag message carries the icon along with the cursor, which gives the check for its
    // return to the slot something to prove.
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_DRAG);
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_UP);
    EXPECT_EQ(genie.SupportSlots()[7], (GenieSlot{105001, 0, "UI\\bar.dxt"}));
    ASSERT_EQ(k.bar.entries[0][3], key);
    EXPECT_EQ(key->icon->Region(), SkillWindowsKit::BarSlot(3)) << "back in its slot";
    BasePath = savedBase;
    BasePathAsGiven = savedAsGiven;
}

// The panel on the real OpenGL device, headless: its frame, its selected tab, a toggle that is on and the
// START button in their colours where the kit puts them.
TEST(GeniePanelRender, ThePanelReachesTheScreenInItsColours)
{
    std::string error;
    const auto gl = OpenHiddenGlDevice(1024, 768, error);
    // Without a device the test is skipped, not failed, so the suite also runs where OpenGL is not
    // available.
    if (!gl)
        GTEST_SKIP() << "no OpenGL device: " << error;
    EngineDevice = gl.get();
    RecordingMainProcHost host;
    CUIManager manager;
    CUIGenie genie;
    genie.Init(&manager);
    genie.SetVisible(true);
    // InitPanel is not called here, so the position is set by hand to the one it gives on a screen
    // 1024 wide.
    genie.SetPanelPos(297, 110);
    genie.SetPanelOpen(true);
    const auto pixels = DrawnPixels(*gl, 0xFF000000, [&] { genie.Render(); });
    // Cleared before the first assertion, since a failed one leaves the test at once and destroys
    // the device.
    EngineDevice = nullptr;
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    // The picture is stored row by row, 1024 pixels each; the mask drops the alpha byte so that
    // colours compare as RGB.
    const auto at = [&](int x, int y) { return pixels[std::size_t(y) * 1024 + std::size_t(x)] & 0xFFFFFF; };
    const int x = 297, y = 110;
    // The outline lies one pixel outside the panel's rectangle.
    EXPECT_EQ(at(x - 1, y + 250), 0x7A5E26u) << "the outline";
    EXPECT_EQ(at(x + 200, y + 29), 0xD9B25Au) << "the title line";
    EXPECT_EQ(at(x + 11, y + 40), 0xD9B25Au) << "the selected tab's frame";
    // Tabs are 82 pixels apart, so this is the same edge on the second tab.
    EXPECT_EQ(at(x + 11 + 82, y + 40), 0x40362Au) << "another tab's frame";
    // One pixel on the knob and one near the switch's corner. Shaded parts are compared by the
    // strength of a channel instead of an exact colour.
    const std::uint32_t knob = at(x + 22 + 30, y + 78 + 9), body = at(x + 22 + 4, y + 78 + 1);
    EXPECT_GT((knob >> 16) & 0xFF, 0xB0u) << "the on switch's knob on the right, light";
    EXPECT_GT((body >> 8) & 0xFF, (body >> 16) & 0xFF) << "the on switch's body is green";
    const std::uint32_t start = at(x + 278 + 4, y + 450 + 3);
    EXPECT_GT((start >> 8) & 0xFF, 0x80u) << "the START button is green while stopped";
    EXPECT_LT((start >> 16) & 0xFF, 0x60u);
}

} // namespace
