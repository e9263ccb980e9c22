// The level guide: the hints of a level for the own class group, three a page, and looking up another
// level up to five above the own one.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/npc/CUILevelGuide.h"
#include "tests/client/windows/NpcTestKit.h"

namespace {

// Tests the level guide against a small hint table with a player of level 30. The rows are chosen
// so that level, class group and page size decide what is seen: seven hints open to both class
// groups tried here, one for group 2, one for level 35 alone and one from level 80. Tests open the
// window, press its buttons or type a level, and read the text controls back. A page is worked out
// from the player and the chosen level when it is shown, so a change to the player needs another
// page call or lookup.
struct LevelGuide : npc_test::Kit {
    // Overriding SetUp replaces the kit's own, so that one is called by name, and first, because
    // the player, the tables and the manager used below come from the kit.
    void SetUp() override
    {
        Kit::SetUp();
        // Hints: id, lowest level, highest level, class group, title, text.
        fixtures::TableWriter w({6, 5, 5, 5, 7, 7});
        // Seven is two full pages of three and one hint over, so the last page has empty rows to
        // check.
        for (int i = 0; i < 7; ++i)
            w.Row({std::int64_t{10 + i}, std::int64_t{30}, std::int64_t{40}, std::int64_t{100}, "t" + std::to_string(i), "g" + std::to_string(i)});
        w.Row({std::int64_t{30}, std::int64_t{30}, std::int64_t{35}, std::int64_t{2}, std::string("mage"), std::string("for group 2")});
        w.Row({std::int64_t{40}, std::int64_t{35}, std::int64_t{35}, std::int64_t{100}, std::string("at35"), std::string("x")});
        w.Row({std::int64_t{50}, std::int64_t{80}, std::int64_t{90}, std::int64_t{100}, std::string("top"), std::string("y")});
        const std::string stored = w.Stored();
        ASSERT_TRUE(tables.Help.LoadFromStoredBytes(stored.data(), stored.size(), "help"));
        own.m_eClass = 101; // class group 0
        guide.Init(&manager);
        std::vector<widgets::Widget> controls = {{8, "edit_level", {0, 0, 40, 20}, 0, "face"},
                                                 {6, "text_page", {50, 0, 70, 20}, 0, "face"},
                                                 {6, "text_level", {80, 0, 100, 20}, 0, "face"},
                                                 {1, "btn_check", {110, 0, 120, 20}},
                                                 {1, "btn_up", {130, 0, 140, 20}},
                                                 {1, "btn_down", {150, 0, 160, 20}},
                                                 {1, "btn_cancel", {170, 0, 180, 20}}};
        // Three rows of controls, 60 apart. Row 2 has its title at 150 and its text from 160 to
        // 208, inside the window's 220.
        for (int k = 0; k < 3; ++k) {
            const std::string d = std::to_string(k);
            controls.push_back({6, "text_title" + d, {0, 30 + k * 60, 200, 40 + k * 60}, 0, "face"});
            controls.push_back({6, "text_guide" + d, {0, 40 + k * 60, 200, 88 + k * 60}, 0, "face"});
            controls.push_back({5, "scroll_guide" + d, {200, 40 + k * 60, 210, 88 + k * 60}});
        }
        ASSERT_TRUE(widgets::LoadWidgetTree(guide, npc_test::Tree("guide", {0, 0, 220, 220}, controls)));
        // Hidden at the start, so that SetVisible(true) in a test is a real opening.
        guide.SetVisible(false);
    }
    std::string Text(const std::string& id) { return guide.FindChildString(id)->GetString(); }
    void Press(const char* id) { guide.ReceiveMessage(guide.FindChildButton(id), UIMSG_PRESSED); }
    // Types a level and presses the check button, as a player would; setting the text alone looks
    // nothing up.
    void Ask(const std::string& typed)
    {
        guide.FindChildEdit("edit_level")->SetString(typed);
        Press("btn_check");
    }
    CUILevelGuide guide;
};

TEST_F(LevelGuide, SevenHintsMakeThreePages)
{
    guide.SetVisible(true);
    EXPECT_EQ(Text("text_level"), "30");
    EXPECT_EQ(Text("text_title0"), "t0");
    EXPECT_EQ(Text("text_guide2"), "g2");
    Press("btn_up");
    Press("btn_up");
    // The page shown counts from 1 while CurrentPage() counts from 0, so the last of the three
    // pages is "3" here and 2 below.
    EXPECT_EQ(Text("text_page"), "3");
    EXPECT_EQ(Text("text_title0"), "t6");
    // Rows past the last hint have to be emptied, or t4 and g5 from the page before would remain.
    EXPECT_EQ(Text("text_title1"), "");
    EXPECT_EQ(Text("text_guide2"), "");
    Press("btn_up"); // the last page again
    EXPECT_EQ(guide.CurrentPage(), 2);
    Press("btn_down");
    EXPECT_EQ(Text("text_page"), "2");
    EXPECT_TRUE(guide.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(guide.IsVisible());
}

TEST_F(LevelGuide, AHintOfAClassGroupShowsOnlyToThatGroup)
{
    guide.SetVisible(true);
    Press("btn_up");
    Press("btn_up");
    EXPECT_EQ(Text("text_title1"), ""); // group 0 does not see the group 2 hint
    // The group 2 hint becomes the eighth, index 7, which is row 1 of page 2. ShowPage is called
    // because changing the class alone redraws nothing.
    own.m_eClass = 103;                 // group 2
    guide.ShowPage(2);
    EXPECT_EQ(Text("text_title1"), "mage");
}

TEST_F(LevelGuide, LookingUpALevelStopsFiveAboveTheOwn)
{
    guide.SetVisible(true);
    // The own level is 30, so 40 is beyond 30 + 5. The player is told about the limit and gets
    // level 35 instead of a refusal.
    Ask("40");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "T10100 5");
    EXPECT_EQ(guide.ChosenLevel(), 35);
    EXPECT_EQ(Text("text_level"), "35");
    EXPECT_EQ(Text("text_title0"), "t0"); // level 35 hints: seven for all and "at35"
    guide.ShowPage(2);
    // Index 7 again, this time the hint for level 35, since group 0 does not get the one for group
    // 2.
    EXPECT_EQ(Text("text_title1"), "at35");
    EXPECT_EQ(guide.FindChildEdit("edit_level")->GetString(), "");

    // Zero, letters and an empty field name no level: the chosen one stays and no second box
    // appears.
    for (const char* nothing : {"0", "abc", ""}) {
        Ask(nothing);
        EXPECT_EQ(guide.ChosenLevel(), 35) << nothing;
    }
    EXPECT_EQ(host.boxes.size(), 1u);

    // Above 80 the level shows as it is and the hints are those of 80.
    own.m_iLevel = 85;
    // 90 is exactly 85 + 5, so it is taken as typed.
    Ask("90");
    EXPECT_EQ(Text("text_level"), "90");
    EXPECT_EQ(Text("text_title0"), "top");
    // The chosen level stays between openings.
    guide.SetVisible(false);
    guide.SetVisible(true);
    EXPECT_EQ(Text("text_level"), "90");
}

TEST_F(LevelGuide, HidingDropsTheFocusAndKeepsTheTypedLevel)
{
    guide.SetVisible(true);
    CR4UIEdit* level = guide.FindChildEdit("edit_level");
    // Opening the window gives the field the focus; without this the later check that hiding drops
    // it would prove nothing.
    ASSERT_TRUE(level->HasFocus());
    level->SetString("42");
    Press("btn_cancel");
    EXPECT_FALSE(guide.IsVisible());
    EXPECT_FALSE(level->HasFocus());
    EXPECT_EQ(level->GetString(), "42");
}

} // namespace
