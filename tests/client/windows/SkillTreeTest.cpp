// The skill tree: the own class's skills by category and page, locked and unlocked icons, spending points
// and its refusals, page turning, the class tabs, and skills put on the hot-key bar by a right click or a
// drag.
#include "R4Base/ui/CR4UIString.h"
#include "client/items/ScreenExtent.h"
#include "tests/client/windows/SkillWindowsKit.h"
#include "tools/demo/DemoSkillWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Text(const CR4UIBase& w, const std::string& id)
{
    const CR4UIString* s = w.FindChildString(id);
    return s ? s->GetString() : "<none>";
}

// Gives null for a place that holds no skill, so tests assert on it before they reach through it.
// The indices count from 0 and are not range-checked here, so they must lie inside the tree's
// table.
const ItemSlot* At(const CUISkillTreeDlg& tree, int category, int page, int slot)
{
    return tree.entries[std::size_t(category)][std::size_t(page)][std::size_t(slot)];
}

// Picks the point-spending packets out of everything the host recorded, in sending order. Empty
// packets are passed over before their first byte is read.
std::vector<Bytes> PointPackets(const SkillKit& s)
{
    std::vector<Bytes> out;
    for (const Bytes& p : s.kit.host.sent)
        if (!p.empty() && p[0] == 0x32)
            out.push_back(p);
    return out;
}

// Each pair is a text id and the number of values the text takes. A row with 0 comes out bare,
// such as "T4102"; a row with 1 is followed by its value, such as "T4323 25".
void LoadTexts(SkillKit& s)
{
    EXPECT_TRUE(fixtures::LoadRows(s.kit.tables.Texts,
                                   NumberedTexts({{4101, 0}, {4102, 0}, {4103, 0}, {4401, 0}, {4402, 1}, {4320, 0},
                                                  {4323, 1}, {4324, 1}, {4325, 1}, {4303, 0}, {4330, 0}, {4322, 0}})));
}

TEST(SkillTree, SkillsOfTheOwnClassFillTheirCategoriesInIdOrderWithLockedOnesHidden)
{
    SkillWindowsKit k;
    // The kit's own character has class 105 and level 10. AddSkill forms the needed class from id
    // / 1000 and the tree kind, so 105110 with kind 5 needs 1055 and 106001 with kind 0 needs
    // 1060.
    k.AddSkill(105001, 0, 1);   // common, level 1: unlocked
    k.AddSkill(105002, 0, 20);  // common, level 20: locked at level 10
    k.AddSkill(105110, 5, 1);   // tree 5 (category 1), no points yet: locked
    k.AddSkill(105120, 9, 1);   // another tree kind: not shown
    k.AddSkill(106001, 0, 1);   // another class
    k.AddSkill(490001, 0, 1);   // an item skill
    k.Build();

    // Stops the test here if a place is empty, because the checks below dereference all three
    // entries.
    ASSERT_TRUE(At(k.tree, 0, 0, 0) && At(k.tree, 0, 0, 1) && At(k.tree, 1, 0, 0));
    EXPECT_EQ(At(k.tree, 0, 0, 0)->iconFile, "UI\\skillicon_01_1050.dxt") << "id mod 100 with two digits, then id / 100";
    EXPECT_EQ(At(k.tree, 0, 0, 0)->icon->TextureName(), "UI\\skillicon_01_1050.dxt");
    EXPECT_EQ(At(k.tree, 0, 0, 1)->iconFile, "UI\\skillicon_enigma.dxt");
    EXPECT_EQ(At(k.tree, 1, 0, 0)->iconFile, "UI\\skillicon_enigma.dxt");
    EXPECT_EQ(k.IconChildren(k.tree), 3) << "tree kind 9, the other class and the item skill are not shown";
    EXPECT_EQ(At(k.tree, 0, 0, 0)->icon->Region(), SkillWindowsKit::TreeSlot(0));
    EXPECT_TRUE(At(k.tree, 0, 0, 0)->icon->IsVisible());
    EXPECT_FALSE(At(k.tree, 1, 0, 0)->icon->IsVisible()) << "only the shown page's icons are visible";
    EXPECT_EQ(Text(k.tree, "string_list_0"), "skill105001");
    // Only two skills share the first page, so the name line of the third slot has nothing to show
    // and must be hidden.
    EXPECT_FALSE(k.tree.FindChildString("string_list_2")->IsVisible());
    // Pages count from 0 inside the tree and from 1 on screen.
    EXPECT_EQ(Text(k.tree, "string_page"), "1");

    // A rebuild (the next own-character record) leaves no icon of the previous one behind.
    k.tree.InitIconUpdate();
    EXPECT_EQ(k.IconChildren(k.tree), 3);
}

TEST(SkillTree, ACategoryShowsFortyTwoSkillsAndPagesTurnOnlyInsideZeroToSix)
{
    SkillWindowsKit k;
    // A category has 7 pages of 6 slots, 42 places in all, so 43 skills are one too many. The last
    // place, page 6 slot 5, has index 6 * 6 + 5 = 41 and holds the 42nd skill.
    for (std::uint32_t n = 1; n <= 43; ++n)
        k.AddSkill(105000 + n);
    k.Build();
    EXPECT_EQ(k.IconChildren(k.tree), 42) << "the 43rd skill has no place";
    EXPECT_EQ(skill_icons::SkillOf(At(k.tree, 0, 6, 5))->dwID, 105042u);

    CR4UIBase* left = k.tree.FindChildButton("btn_left");
    CR4UIBase* right = k.tree.FindChildButton("btn_right");
    k.tree.ReceiveMessage(left, UIMSG_PRESSED);
    EXPECT_EQ(k.tree.Page(), 0);
    // A positive wheel value turns back and a negative one forward. Both are tried at the end they
    // point to, where the page has to stay.
    k.tree.HandleMouseWheel(1);
    EXPECT_EQ(k.tree.Page(), 0);
    // Six presses reach the last page; the other three check that the page stops at 6 instead of
    // running past the table.
    for (int i = 0; i < 9; ++i)
        k.tree.ReceiveMessage(right, UIMSG_PRESSED);
    EXPECT_EQ(k.tree.Page(), 6);
    EXPECT_EQ(Text(k.tree, "string_page"), "7");
    EXPECT_TRUE(At(k.tree, 0, 6, 0)->icon->IsVisible());
    EXPECT_FALSE(At(k.tree, 0, 0, 0)->icon->IsVisible());
    k.tree.HandleMouseWheel(-120);
    EXPECT_EQ(k.tree.Page(), 6);
    // Key 201 turns one page back and 209 one page forward. A page key counts as handled even when
    // no page is left: the two presses of 209 go from 5 to 6 and then stay at 6. Key 28 is left
    // for others to handle.
    EXPECT_TRUE(k.tree.HandleKeyDown(201));
    EXPECT_EQ(k.tree.Page(), 5);
    EXPECT_TRUE(k.tree.HandleKeyDown(209));
    EXPECT_TRUE(k.tree.HandleKeyDown(209));
    EXPECT_EQ(k.tree.Page(), 6);
    EXPECT_FALSE(k.tree.HandleKeyDown(28));
}

TEST(SkillTree, SpendingAPointIsRefusedByTheRulesOrSentAndShownAtOnce)
{
    // One spending attempt with its own kit, so no points or messages carry over between cases.
    // The tree number indexes skillPoints directly, where index 0 is the pool of free points;
    // refusal is the id of the text that must be printed.
    struct Case {
        const char* name;
        int classCode;
        int free;
        int tree;
        int treePoints;
        int refusal; // 0: sent
    } cases[] = {
        {"no free point", 105, 0, 5, 0, 4102},
        {"trees 1 to 4 never take points", 105, 3, 2, 0, 4103},
        {"a base class has no class trees", 101, 3, 5, 0, 4101},
        {"a first-job class has no master tree", 105, 3, 8, 0, 4103},
        {"a master class may spend on tree 8", 106, 3, 8, 0, 0},
        {"a tree holds at most the own level", 105, 3, 6, 10, 4401},
        {"spent", 105, 3, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillWindowsKit k;
        LoadTexts(k.skills);
        // The class has to be set before Build, which fills the tree with skills of the own class.
        // The skill id follows the class, 105110 or 106110 for example, so that each case has one
        // skill in category 1.
        k.skills.kit.own.m_eClass = std::uint8_t(c.classCode);
        k.AddSkill(std::uint32_t(c.classCode) * 1000 + 110, 5, 1);
        k.Build();
        // Build has already filled the tree once, so points written now take effect on the icons
        // only through another InitIconUpdate. Tree 5 has no points in any of the cases, which is
        // why its skill must start locked.
        k.tree.skillPoints[0] = c.free;
        k.tree.skillPoints[std::size_t(c.tree)] = c.treePoints;
        k.tree.InitIconUpdate();
        ASSERT_EQ(At(k.tree, 1, 0, 0)->iconFile, "UI\\skillicon_enigma.dxt");
        // Moves away from the page shown after Build, so that the checks after the click can tell
        // a kept page from one that was reset.
        k.tree.SetPage(2, 3);

        // Button and string ids run one behind the tree number: tree 5 is raised by btn_4 and
        // shown in string_4.
        k.tree.ReceiveMessage(k.tree.FindChildButton("btn_" + std::to_string(c.tree - 1)), UIMSG_PRESSED);
        // A refusal prints its one text, sends nothing and leaves the free points as they were.
        if (c.refusal) {
            EXPECT_EQ(k.Messages(), (std::vector<std::string>{"T" + std::to_string(c.refusal)}));
            EXPECT_EQ(k.skills.kit.host.messages[0].second, 0xFFFF3B3Bu);
            EXPECT_TRUE(PointPackets(k.skills).empty());
            EXPECT_EQ(k.tree.skillPoints[0], c.free);
            continue;
        }
        EXPECT_TRUE(k.Messages().empty());
        // The packet is the opcode and the tree number. No server reply is fed in, so the new
        // counts checked below come from the click itself.
        EXPECT_EQ(PointPackets(k.skills), (std::vector<Bytes>{{0x32, std::uint8_t(c.tree)}}));
        EXPECT_EQ(k.tree.skillPoints[0], c.free - 1);
        EXPECT_EQ(Text(k.tree, "string_skillpoint"), std::to_string(c.free - 1));
        EXPECT_EQ(k.tree.skillPoints[std::size_t(c.tree)], c.treePoints + 1);
        EXPECT_EQ(Text(k.tree, "string_" + std::to_string(c.tree - 1)), std::to_string(c.treePoints + 1));
        EXPECT_EQ(k.tree.Category(), 2) << "the page shown before the click stays";
        EXPECT_EQ(k.tree.Page(), 3);
        // Tree 5 goes from 0 to 1 point and so meets the skill's required value of 1. In the tree
        // 8 case the skill stays locked, since its own tree gained nothing.
        if (c.tree == 5) {
            EXPECT_EQ(At(k.tree, 1, 0, 0)->iconFile, "UI\\skillicon_10_1051.dxt") << "the point unlocked the skill";
        }
    }
}

TEST(SkillTree, TheTabsShowTheOwnClassLineAndTheMasterTabOnlyForMasters)
{
    SkillWindowsKit k;
    k.skills.kit.own.m_eClass = 108; // hunter master
    k.Build();
    k.tree.SetPage(4, 0);
    // The kit's layout has four buttons for each class line. A line uses numbers 0 to 2, so
    // btn_hunter3 must stay hidden even for a master, whose fourth tree has btn_master.
    for (int d = 0; d < 3; ++d)
        EXPECT_TRUE(k.tree.FindChildButton("btn_hunter" + std::to_string(d))->IsVisible()) << d;
    EXPECT_FALSE(k.tree.FindChildButton("btn_hunter3")->IsVisible());
    EXPECT_FALSE(k.tree.FindChildButton("btn_berserker0")->IsVisible());
    EXPECT_TRUE(k.tree.FindChildButton("btn_master")->IsVisible());
    EXPECT_EQ(k.tree.FindChildButton("btn_master")->State(), UI_STATE_BUTTON_DOWN);
    EXPECT_EQ(k.tree.FindChildButton("btn_public")->State(), UI_STATE_BUTTON_NORMAL);

    // Tab number d opens category d + 1, because category 0 holds the common skills. The pressed
    // look has to move along with the category.
    k.tree.ReceiveMessage(k.tree.FindChildButton("btn_hunter1"), UIMSG_PRESSED);
    EXPECT_EQ(k.tree.Category(), 2);
    EXPECT_EQ(k.tree.FindChildButton("btn_hunter1")->State(), UI_STATE_BUTTON_DOWN);
    EXPECT_EQ(k.tree.FindChildButton("btn_master")->State(), UI_STATE_BUTTON_NORMAL);

    // Changing the class alone does not redraw the tabs; UpdateClassTabs reads it again. The
    // line's own tabs stay while the master tab goes.
    k.skills.kit.own.m_eClass = 107; // the first job of the same line
    k.tree.UpdateClassTabs();
    EXPECT_FALSE(k.tree.FindChildButton("btn_master")->IsVisible());
    EXPECT_TRUE(k.tree.FindChildButton("btn_hunter0")->IsVisible());
}

TEST(SkillTree, TheInfoLinesDescribeTheHoveredSkillAndTheTabsTheirTree)
{
    SkillWindowsKit k;
    LoadTexts(k.skills);
    EXPECT_TRUE(fixtures::LoadRows(k.skills.kit.tables.Texts,
                                   NumberedTexts({{4320, 0}, {4323, 1}, {4324, 1}, {4303, 0}, {4330, 0}, {4322, 0},
                                                  {6037, 0}, {6039, 0}})));
    // The fields are filled in before Build loads the skill table. The required value 3 and the
    // cost 25 come back in the info lines as "T4324 3" and "T4323 25".
    __TABLE_UPC_SKILL& s = k.AddSkill(105001, 0, 3);
    TableCol::SkillMPCost(s) = 25;
    TableCol::SkillNeedWeapon(s) = 0;
    TableCol::SkillDescription(s) = "a strike";
    k.Build();
    k.tree.SetVisibleQuiet(true);
    // The highlight bit stands in for a cursor over the icon; 0x20 is the plain style of a usable
    // icon. The info lines are refreshed in Render, so a Render precedes each group of checks.
    At(k.tree, 0, 0, 0)->icon->SetStyle(0x20 | UISTYLE_ICON_HIGHLIGHT);
    k.tree.Render();
    EXPECT_EQ(Text(k.tree, "string_info"), "a strike");
    EXPECT_EQ(Text(k.tree, "string_skill_mp"), "T4323 25");
    EXPECT_EQ(Text(k.tree, "string_skill_point"), "T4324 3");
    EXPECT_EQ(Text(k.tree, "string_skill_item0"), "T4303");
    EXPECT_EQ(Text(k.tree, "string_skill_item1"), "T4330");
    EXPECT_EQ(Text(k.tree, "string_skill_item2"), "T4322");
    EXPECT_TRUE(k.tree.FindChildString("string_skill_mp")->IsVisible());

    // The second tab of a berserker (line 0) hints with text 6035 + 2.
    At(k.tree, 0, 0, 0)->icon->SetStyle(0x20);
    // The button covers 740 to 760 across and 20 to 40 down, so its centre is (750, 30), while its
    // corner (740, 20) must not count as hovered.
    const UIRect tab = k.tree.FindChildButton("btn_berserker1")->ClickRect();
    k.MoveTo(SkillWindowsKit::Centre(tab));
    k.tree.Render();
    EXPECT_EQ(Text(k.tree, "string_info"), "T6037");
    k.MoveTo({tab.left, tab.top}); // on the edge: outside
    k.tree.Render();
    EXPECT_FALSE(k.tree.FindChildString("string_info")->IsVisible());
}

TEST(SkillTree, IconsTurnDarkWhileTheOwnCharacterCannotUseTheirSkill)
{
    SkillWindowsKit k;
    // The cost of 50 is first out of reach with 10 points and then met exactly, which must be
    // enough. The second skill shows that one dark icon does not affect its neighbour.
    TableCol::SkillMPCost(k.AddSkill(105001)) = 50;
    k.AddSkill(105002);
    k.Build();
    k.skills.kit.own.m_iMSP = 10;
    k.tree.UpdateDisableCheck();
    // 0x4020 is the plain style 0x20 with the bit 0x4000 added. The check must also take that bit
    // away again once the skill can be used.
    EXPECT_EQ(At(k.tree, 0, 0, 0)->icon->Style(), 0x4020u);
    EXPECT_EQ(At(k.tree, 0, 0, 1)->icon->Style(), 0x20u);
    k.skills.kit.own.m_iMSP = 50;
    k.tree.UpdateDisableCheck();
    EXPECT_EQ(At(k.tree, 0, 0, 0)->icon->Style(), 0x20u);
}

TEST(SkillTree, ARightClickPutsAnUnlockedSkillIntoTheFirstFreeHotKeyAndSaves)
{
    SkillWindowsKit k;
    k.AddSkill(105001);
    k.AddSkill(105002, 0, 20); // locked
    k.Build();
    // Nothing has been stored yet, so the bar starts without entries.
    k.bar.LoadHotKeys();

    // Press and release are sent separately so that a click can start on one slot and end on
    // another. The cursor is moved to the matching slot before each message.
    auto rightClick = [&](int pressSlot, int releaseSlot) {
        k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::TreeSlot(pressSlot)));
        k.tree.ReceiveMessage(At(k.tree, 0, 0, pressSlot)->icon, UIMSG_ICON_RPRESS);
        k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::TreeSlot(releaseSlot)));
        k.tree.ReceiveMessage(At(k.tree, 0, 0, releaseSlot)->icon, UIMSG_ICON_RRELEASE);
    };
    rightClick(0, 1);
    EXPECT_EQ(k.IconChildren(k.bar), 0) << "pressed on one slot and released on another";
    rightClick(1, 1);
    EXPECT_EQ(k.IconChildren(k.bar), 0) << "a locked skill is not put on the bar";
    rightClick(0, 0);
    // A skill already on the bar is not turned away: the second click puts it into the next free
    // slot.
    rightClick(0, 0);
    ASSERT_TRUE(k.bar.entries[0][0] && k.bar.entries[0][1]);
    EXPECT_EQ(k.bar.entries[0][1]->icon->Region(), SkillWindowsKit::BarSlot(1));
    EXPECT_EQ(k.bar.entries[0][1]->icon->Parent(), &k.bar);
    EXPECT_EQ(k.IconChildren(k.tree), 2) << "the tree keeps its own entries";
    EXPECT_EQ(k.host.Stored("Count"), (std::vector<std::int32_t>{2}));
    // Data1 is the second saved entry, numbered from 0. Its values are the two indices into the
    // bar's entries, 0 and 1, and the skill id.
    EXPECT_EQ(k.host.Stored("Data1"), (std::vector<std::int32_t>{0, 1, 105001}));
}

TEST(SkillTree, ADraggedCopyLandsOnAHotKeySlotOrIsDestroyedAndTheBarIsSavedEitherWay)
{
    SkillWindowsKit k;
    k.AddSkill(105001);
    k.AddSkill(105002, 0, 20); // locked: dragging still works, with the locked picture
    k.Build();
    k.bar.LoadHotKeys();

    // Plays a whole drag: the grab puts a copy into g_SkillIconDrag, the drag message centres it
    // on the cursor, and the release is sent from the copy's icon while the tree's own icon stays
    // in place.
    auto drag = [&](int slot, const UIPoint& drop) {
        k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::TreeSlot(slot)));
        k.tree.SetState(UI_STATE_ICON_MOVING);
        k.tree.ReceiveMessage(At(k.tree, 0, 0, slot)->icon, UIMSG_ICON_GRAB);
        k.MoveTo(drop);
        k.tree.ReceiveMessage(At(k.tree, 0, 0, slot)->icon, UIMSG_ICON_DRAG);
        if (g_SkillIconDrag.entry) {
            EXPECT_EQ(SkillWindowsKit::Centre(g_SkillIconDrag.entry->icon->Region()), drop) << "the copy follows";
        }
        k.tree.ReceiveMessage(g_SkillIconDrag.entry->icon, UIMSG_ICON_UP);
    };
    drag(0, {300, 300}); // nowhere
    EXPECT_EQ(k.IconChildren(k.tree), 2) << "the copy is gone";
    // Stored gives an empty list for an absent value, so a list holding 0 shows that Count was
    // really written for the empty bar.
    EXPECT_EQ(k.host.Stored("Count"), (std::vector<std::int32_t>{0})) << "saved all the same";
    drag(0, SkillWindowsKit::Centre(SkillWindowsKit::TreeSlot(3))); // back onto the tree
    EXPECT_EQ(k.IconChildren(k.tree), 2);

    // Slot 4 spans 260 to 292 across and 700 to 732 down, so the drop point is (276, 716). Unlike
    // a right click, a drag accepts the locked skill.
    drag(1, SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(4)));
    ASSERT_TRUE(k.bar.entries[0][4]);
    EXPECT_EQ(k.bar.entries[0][4]->iconFile, "UI\\skillicon_enigma.dxt");
    // The copy is handed over, not duplicated: its icon becomes a child of the bar, the tree is
    // back to two icons, and the drag record is cleared.
    EXPECT_EQ(k.bar.entries[0][4]->icon->Parent(), &k.bar);
    EXPECT_EQ(k.IconChildren(k.tree), 2);
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr);
    EXPECT_EQ(k.tree.State(), UI_STATE_COMMON_NONE);
    EXPECT_EQ(k.host.Stored("Data0"), (std::vector<std::int32_t>{0, 4, 105002}));

    // A drag cut short by closing the tree leaves no copy behind.
    k.tree.SetState(UI_STATE_ICON_MOVING);
    // No release follows this grab, so Close itself has to remove the copy and clear the drag
    // record; otherwise a third icon would remain in the tree.
    k.tree.ReceiveMessage(At(k.tree, 0, 0, 0)->icon, UIMSG_ICON_GRAB);
    k.tree.Close();
    EXPECT_EQ(k.IconChildren(k.tree), 2);
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr);
    EXPECT_TRUE(k.tree.slide.slidingOut);
}

TEST(SkillTree, ItSlidesInFromTheRightEdgeAndHidesWhenItHasSlidOut)
{
    SkillWindowsKit k;
    k.Build();
    const int width = k.tree.Region().Width();
    const int screen = ScreenExtent().x;
    // Puts the window's left edge on the screen's right edge, the position it slides in from and
    // later returns to.
    k.tree.SetPos(screen, 10);
    k.tree.slide.StartIn();
    FrameTime = 0.01f;
    int lastX = screen;
    // The limit of 100 ticks keeps a slide that never finishes from hanging the test. Each tick
    // has to move the window left, and the last must land exactly on screen - width without
    // overshooting.
    for (int i = 0; i < 100 && k.tree.slide.slidingIn; ++i) {
        k.tree.Tick();
        EXPECT_LT(k.tree.Region().left, lastX);
        lastX = k.tree.Region().left;
    }
    EXPECT_EQ(k.tree.Region().left, screen - width);
    EXPECT_EQ(k.tree.Region().top, 10);

    k.tree.Close();
    for (int i = 0; i < 100 && k.tree.slide.slidingOut; ++i)
        k.tree.Tick();
    // The window is hidden once its left edge is back at the screen's right edge, so closing takes
    // several ticks and is complete only when slidingOut clears.
    EXPECT_EQ(k.tree.Region().left, screen);
    EXPECT_FALSE(k.tree.IsVisible());
}

} // namespace

// The demo's skills in the demo's skill-tree layout: a first-job class sees its level skills and its three
// trees with an icon file for each, the layout's buttons spend points, and a demo skill goes off.
TEST(SkillTree, TheDemoSkillsFillTheDemoLayoutAndEveryIconTheTreeNamesIsWritten)
{
    SkillWindowsKit k;
    LoadTexts(k.skills);
    k.skills.skills = demo::DemoSkills();
    k.skills.buffs = demo::DemoSkillBuffs();
    // The kit's constructor has already loaded its small layout. It is released before the demo
    // layout goes into the same window, and InitIconWnd then runs again for the new controls.
    k.tree.Release();
    fixtures::UifElement layout;
    for (const auto& [name, root] : demo::SkillLayouts())
        if (name == demo::kSkillTreeLayout)
            layout = root;
    ASSERT_TRUE(widgets::LoadWidgetTree(k.tree, layout));
    k.tree.InitIconWnd(WndKindSkillTree);
    // Level and points are set before Build, so its single fill already sees them. The list starts
    // with 2 free points, and the 1 at index 5 belongs to tree 5.
    k.skills.kit.own.m_iLevel = 3;
    k.tree.skillPoints = {2, 0, 0, 0, 0, 1, 0, 0, 0};
    k.Build();

    TempDir folder(true);
    std::string error;
    ASSERT_TRUE(demo::WriteSkillWindows({folder.Path(), {}}, &error)) << error;
    // Turns an icon name into a path below the folder: "UI\skillicon_01_1050.dxt" becomes
    // "ui/skillicon_01_1050.dxt". The case matters on file systems that tell "UI" from "ui".
    const auto written = [&](std::string file) {
        std::replace(file.begin(), file.end(), '\\', '/');
        file.replace(0, 2, "ui");
        return std::filesystem::exists(folder.Path() / file);
    };
    // Level 3 unlocks two of the three level skills; a point in tree 5 its skill; trees 6 and 7 are locked.
    const std::pair<int, std::string> shown[] = {
        {0, skill_icons::IconFile(demo::DemoLevelSkill(105, 0))}, {0, skill_icons::IconFile(demo::DemoLevelSkill(105, 1))},
        {0, skill_icons::kLockedIconFile},                        {1, skill_icons::IconFile(demo::DemoTreeSkill(105, 5))},
        {2, skill_icons::kLockedIconFile},                        {3, skill_icons::kLockedIconFile},
    };
    // Counts the slots used in each category, so the three rows of category 0 are compared with
    // slots 0, 1 and 2 in the order listed.
    int slotInCategory[CUISkillTreeDlg::kCategories] = {};
    for (const auto& [category, file] : shown) {
        const ItemSlot* entry = At(k.tree, category, 0, slotInCategory[category]++);
        ASSERT_TRUE(entry) << category;
        EXPECT_EQ(entry->iconFile, file);
        EXPECT_TRUE(written(file)) << file;
    }
    EXPECT_FALSE(At(k.tree, 4, 0, 0)) << "no master tree for a first job";
    for (int d = 0; d < 3; ++d)
        EXPECT_TRUE(k.tree.FindChildButton("btn_berserker" + std::to_string(d))->IsVisible());
    EXPECT_FALSE(k.tree.FindChildButton("btn_hunter0")->IsVisible());
    EXPECT_FALSE(k.tree.FindChildButton("btn_master")->IsVisible());

    // btn_5 spends on tree 6, whose skills are in category 2. One free point of the two is left,
    // and the tree's first point unlocks its skill.
    k.tree.ReceiveMessage(k.tree.FindChildButton("btn_5"), UIMSG_PRESSED);
    EXPECT_EQ(PointPackets(k.skills), (std::vector<Bytes>{{0x32, 6}}));
    EXPECT_EQ(Text(k.tree, "string_5"), "1");
    EXPECT_EQ(Text(k.tree, "string_skillpoint"), "1");
    EXPECT_EQ(At(k.tree, 2, 0, 0)->iconFile, skill_icons::IconFile(demo::DemoTreeSkill(105, 6)));

    // A demo skill is a buff on the own character that goes off at once.
    const __TABLE_UPC_SKILL* guard = skill_icons::SkillOf(At(k.tree, 0, 0, 0));
    ASSERT_TRUE(k.skills.mng->UseSkill(-1, guard));
    ASSERT_EQ(k.skills.SkillPackets().size(), 1u);
    EXPECT_EQ(k.skills.SkillPackets()[0][1], 3) << "an instant skill's packet";
}
