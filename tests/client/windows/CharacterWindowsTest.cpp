// The character information window (its pages, tabs and slides) and its state page (the value texts, the
// weight beside the inventory's and the shop's, the stat buttons and the point they ask for).
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/ui/CUIManager.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using widgets::Widget;

// --- the character window ---

struct CharacterWindow : ::testing::Test {
    // Every part of the window's path runs against real objects here: the manager is made global,
    // the window is set up with it, and only then is a control tree loaded.
    void SetUp() override
    {
        UIManager = &manager;
        // The slide tests depend on this fixed frame time. One Tick moves the window 166.7 pixels,
        // so from -300 it lands at -133; another value would change the expected positions.
        FrameTime = 1.0f / 30.0f;
        various.Init(&manager);
        // The ids differ in case here, and the reload below spells one of them "Btn_State", yet
        // each tab has to be found. Lookup by id therefore ignores case. The rectangle gives the
        // window its resting place at x 0, y 80 and its width of 300, which is also how far it
        // slides.
        ASSERT_TRUE(widgets::LoadWidgetTree(various, widgets::WidgetTree("various", {0, 80, 300, 480},
                                                                         {{1, "btn_clan", {0, 80, 10, 90}},
                                                                          {1, "BTN_STATE", {10, 80, 20, 90}},
                                                                          {1, "Btn_Quest", {20, 80, 30, 90}},
                                                                          {1, "Btn_Friends", {30, 80, 40, 90}},
                                                                          {1, "Btn_Close", {290, 80, 300, 90}}})));
        // Only the window is hidden. The pages are still checked with IsVisible() afterwards, so
        // that flag is a page's own and does not take in its parent's.
        various.SetVisibleQuiet(false);
    }
    // The manager is a member of the fixture and dies with it, so the global pointer must not
    // outlive the test.
    void TearDown() override { UIManager = nullptr; }
    // Hands the press straight to the window, without mouse or hit testing. The result says
    // whether the message was consumed, not whether the page changed.
    bool Press(CR4UIBase* b) { return various.ReceiveMessage(b, UIMSG_PRESSED); }
    std::vector<CR4UIBase*> Pages() const
    {
        return {various.ClanPage(), various.StatePage(), various.QuestPage(), various.FriendsPage()};
    }

    // Members are destroyed in reverse order, so the window declared last goes first, while the
    // fonts, the manager and the host it may use still exist.
    FixedFont::Install fonts;
    CUIManager manager;
    RecordingMainProcHost host;
    CUIVarious various;
};

TEST_F(CharacterWindow, ALoadMakesThePagesAndShowsTheStatePageWithEveryTabUsable)
{
    for (CR4UIBase* page : Pages()) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Parent(), &various);
    }
    EXPECT_EQ(various.SelectedTab(), various.StateTab());
    EXPECT_TRUE(various.StatePage()->IsVisible());
    EXPECT_FALSE(various.ClanPage()->IsVisible());
    EXPECT_FALSE(various.QuestPage()->IsVisible());
    EXPECT_EQ(various.StateTab()->State(), UI_STATE_BUTTON_DOWN);
    for (CR4UIButton* tab : {various.ClanTab(), various.QuestTab(), various.FriendsTab()})
        EXPECT_EQ(tab->State(), UI_STATE_BUTTON_NORMAL);

    // Another page, then a new load in the same run: the state tab again.
    Press(various.QuestTab());
    EXPECT_TRUE(various.QuestPage()->IsVisible());
    EXPECT_FALSE(various.StatePage()->IsVisible());
    // Held across the second load to tell a kept page from a newly made one; the quest page is
    // replaced instead, as the count below checks.
    CUIState* state = various.StatePage();
    ASSERT_TRUE(widgets::LoadWidgetTree(various, widgets::WidgetTree("again", {0, 80, 300, 480},
                                                                     {{1, "Btn_State", {10, 80, 20, 90}},
                                                                      {1, "Btn_Quest", {20, 80, 30, 90}}})));
    EXPECT_EQ(various.StatePage(), state) << "the state page is kept";
    EXPECT_EQ(various.SelectedTab(), various.StateTab());
    EXPECT_EQ(various.QuestTab()->State(), UI_STATE_BUTTON_NORMAL);
    int pages = 0;
    // Counts quest pages among the window's children by their real type. A reload that added a
    // page without removing the earlier one would give 2.
    for (const CR4UIBase* child : various.Children())
        pages += dynamic_cast<const CUIQuest*>(child) != nullptr;
    EXPECT_EQ(pages, 1) << "the quest page of the earlier load is gone";
}

TEST_F(CharacterWindow, TabsShowTheirPageOnceAndTheFriendsTabAsksEveryTime)
{
    // Nothing happens, but the message still counts as consumed.
    EXPECT_TRUE(Press(various.StateTab())) << "the selected tab: nothing happens";
    EXPECT_TRUE(various.StatePage()->IsVisible());

    // The friends page with a list and one friend, so that each selection of its tab sends a request.
    RecordingPlayerHost players;
    // The window's own tree holds only tab buttons, so the friends page needs a tree of its own
    // with a list before it has anything to ask about.
    CUIFriends& friends = *various.FriendsPage();
    ASSERT_TRUE(widgets::LoadWidgetTree(friends, widgets::WidgetTree("friends", {0, 80, 300, 480},
                                                                     {{14, "List_Friends", {0, 90, 300, 300}, 0, "f"}})));
    ASSERT_TRUE(friends.AddFriend("ally", 5, true));
    friends.RefreshList();
    Press(various.FriendsTab());
    EXPECT_TRUE(friends.IsVisible());
    Press(various.FriendsTab()); // selected already: no second request
    EXPECT_EQ(players.sent.size(), 1u);
    // Leaving for another tab makes the next press a fresh selection. No Tick runs in between, so
    // a request held back by a delay would show up as a missing second one.
    Press(various.QuestTab());
    Press(various.FriendsTab());
    EXPECT_EQ(players.sent.size(), 2u) << "every selection of the friends tab asks, however soon";
    // The 4, 0 before the letters is the length of "ally" in two bytes, low byte first.
    EXPECT_EQ(players.sent.back(), (std::vector<std::uint8_t>{0x49, 1, 0, 4, 0, 'a', 'l', 'l', 'y'}));

    Press(various.ClanTab());
    EXPECT_TRUE(various.ClanPage()->IsVisible());
    EXPECT_EQ(various.ClanTab()->State(), UI_STATE_BUTTON_DOWN);
    EXPECT_EQ(various.StateTab()->State(), UI_STATE_BUTTON_NORMAL);
    // Neither another kind of message nor a missing sender may be passed on or crash the window.
    EXPECT_TRUE(various.ReceiveMessage(various.ClanTab(), UIMSG_SCROLL_MOVED)) << "every message is consumed";
    EXPECT_TRUE(various.ReceiveMessage(nullptr, UIMSG_PRESSED));
}

TEST_F(CharacterWindow, ItSlidesInFromTheLeftAndOutAgain)
{
    various.Open();
    EXPECT_TRUE(various.IsVisible());
    // Open() parks the window its full width of 300 left of the screen and leaves the top alone.
    EXPECT_EQ(various.Region().left, -300);
    EXPECT_EQ(various.Region().top, 80);
    various.Tick();
    EXPECT_EQ(various.Region().left, -133) << "the first frame moves 166.7 pixels";
    std::vector<int> steps;
    int previous = various.Region().left;
    while (various.Opening()) {
        various.Tick();
        steps.push_back(various.Region().left - previous);
        previous = various.Region().left;
        // Stops the test if the slide never ends.
        ASSERT_LT(steps.size(), 1000u);
    }
    EXPECT_EQ(various.Region().left, 0);
    // Sorted with greater, so equal neighbouring steps pass and only a step larger than the one
    // before it fails.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end(), std::greater<int>())) << "it slows down";
    // A small last step means the window eases into x 0 instead of jumping there.
    EXPECT_LE(steps.back(), 2);

    EXPECT_TRUE(various.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_TRUE(various.Closing());
    EXPECT_TRUE(various.IsVisible()) << "visible until the slide ends";
    various.Tick();
    const int during = various.Region().left;
    EXPECT_TRUE(various.HandleKeyDown(UIKEY_ESCAPE)) << "Escape during the slide-out changes nothing";
    EXPECT_EQ(various.Region().left, during);
    EXPECT_FALSE(various.HandleKeyDown(UIKEY_RETURN));
    while (various.Closing())
        various.Tick();
    EXPECT_FALSE(various.IsVisible());
    EXPECT_EQ(various.Region().left, -300);
    EXPECT_EQ(various.Region().top, 80);
    // A hidden window that kept the focus would go on receiving keys.
    EXPECT_NE(manager.FocusedUI(), &various);

    // The close button during the slide-in starts the slide-out from x 0.
    various.Open();
    various.Tick();
    Press(various.CloseButton());
    // One Tick had brought the window to -133, so it jumps to 0 before sliding out.
    EXPECT_EQ(various.Region().left, 0);
    EXPECT_TRUE(various.Closing());
    EXPECT_FALSE(various.Opening());
}

TEST_F(CharacterWindow, TheCommandsSlidesMoveItInAndOutAsItsOwnDo)
{
    // What the character-window command does: shown just left of the screen with a slide-in started.
    various.SetVisible(true);
    various.SetPos(-300, 80);
    various.slide.StartIn();
    // The same Tick takes over the request and makes the first move, so the result equals the one
    // after Open().
    various.Tick();
    EXPECT_EQ(various.Region().left, -133);
    // The bound turns a slide that never ends into a failed expectation below instead of a hang.
    for (int i = 0; i < 1000 && various.Opening(); ++i)
        various.Tick();
    EXPECT_EQ(various.Region().left, 0);
    EXPECT_FALSE(various.slide.slidingIn) << "taken over by the window";

    various.SetPos(0, 80);
    various.slide.StartOut();
    various.Tick();
    // The request was made on the public slide member; Closing() reports the window's own state,
    // which follows once Tick has picked it up.
    EXPECT_TRUE(various.Closing());
    for (int i = 0; i < 1000 && various.Closing(); ++i)
        various.Tick();
    EXPECT_FALSE(various.IsVisible());
    EXPECT_EQ(various.Region().left, -300);
}

TEST_F(CharacterWindow, AWindowWithoutButtonsLeavesThePagesAsTheSetUpMadeThem)
{
    CUIVarious bare;
    ASSERT_TRUE(widgets::LoadWidgetTree(bare, widgets::WidgetTree("bare", {0, 0, 100, 100}, {})));
    EXPECT_EQ(bare.SelectedTab(), nullptr);
    // With no tab selected there is no page to show in place of the others, so a null tab must
    // leave them all as they are.
    bare.SelectTab(nullptr);
    EXPECT_TRUE(bare.StatePage()->IsVisible());
    EXPECT_TRUE(bare.QuestPage()->IsVisible());
}

// --- the state page ---

struct StatePage : ::testing::Test {
    void SetUp() override
    {
        std::vector<Widget> controls;
        int y = 0;
        // Type 6 makes a text and type 1 a button. Braced values are evaluated left to right, so y
        // is the row's top and y += 12 its bottom: 0 to 12, then 12 to 24. The 21 texts end at
        // 252, where the buttons begin.
        for (const char* id : {"Text_ID", "Text_Level", "Text_RealmPoint", "Text_HP", "Text_MP", "Text_Exp", "Text_AP",
                               "Text_GP", "Text_Weight", "Text_BonusPoint", "Text_Strength", "Text_Stamina",
                               "Text_Dexterity", "Text_MagicAttack", "Text_Intelligence", "Text_RegistFire",
                               "Text_RegistMagic", "Text_RegistIce", "Text_RegistCurse", "Text_RegistLightR",
                               "Text_RegistPoison"})
            controls.push_back({6, id, {0, y, 200, y += 12}, 0, "face"});
        for (const char* id : {"Btn_Strength", "Btn_Stamina", "Btn_Dexterity", "Btn_MagicAttack", "Btn_Intelligence"})
            controls.push_back({1, id, {210, y, 220, y += 10}});
        // Two images of different types, and no others, so that the highlight lookup can be
        // checked for both found and missing entries.
        controls.push_back({4, "IMG_STR", {0, 0, 5, 5}});
        controls.push_back({0, "img_map", {0, 0, 5, 5}});
        // Each control is built in a throwaway tree and its element moved under this root, which
        // gives one flat list of children.
        fixtures::UifElement root = fixtures::UifBase("state", {0, 0, 300, 400});
        for (const Widget& w : controls)
            root.children.push_back(widgets::WidgetTree("x", {}, {w}).children.front());
        ASSERT_TRUE(widgets::LoadWidgetTree(page, root));
    }
    // The id must name a text that was loaded, because the lookup's result is used without a
    // check.
    std::string Text(const char* id) const { return page.FindChildString(id)->GetString(); }

    FixedFont::Install fonts;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIState page;
};

TEST_F(StatePage, ValuesWithABonusShowItInBrackets)
{
    struct Case {
        int bonus;
        std::string text;
    } cases[] = {{0, "120"}, {15, "120(+15)"}, {-7, "120(-7)"}};
    // The bonus is only shown, never added: 120 with -7 reads "120(-7)", not 113. A zero bonus
    // drops the brackets, and a negative one brings its own sign.
    for (const Case& c : cases) {
        page.UpdateAttackPoint(120, c.bonus);
        EXPECT_EQ(Text("Text_AP"), c.text);
        page.UpdateRegistLight(120, c.bonus);
        EXPECT_EQ(Text("Text_RegistLightR"), c.text);
    }
    // Each row gets a different number, so a value written to the wrong row cannot pass unnoticed.
    page.UpdateGuardPoint(1, 1);
    page.UpdateStrength(2, 0);
    page.UpdateStamina(3, 0);
    page.UpdateDexterity(4, 0);
    page.UpdateIntelligence(5, 0);
    page.UpdateMagicAttack(6, 0);
    page.UpdateRegistFire(7, 0);
    page.UpdateRegistIce(8, 0);
    page.UpdateRegistMagic(9, 0);
    page.UpdateRegistCurse(10, 0);
    page.UpdateRegistPoison(11, 0);
    const std::pair<const char*, const char*> rows[] = {
        {"Text_GP", "1(+1)"},      {"Text_Strength", "2"},     {"Text_Stamina", "3"},     {"Text_Dexterity", "4"},
        {"Text_Intelligence", "5"}, {"Text_MagicAttack", "6"}, {"Text_RegistFire", "7"},  {"Text_RegistIce", "8"},
        {"Text_RegistMagic", "9"},  {"Text_RegistCurse", "10"}, {"Text_RegistPoison", "11"}};
    for (const auto& [id, text] : rows)
        EXPECT_EQ(Text(id), text) << id;
}

TEST_F(StatePage, PlainValuesInSixtyFourBits)
{
    page.UpdateHP(90, 300);
    page.UpdateMSP(5, 80);
    // Both numbers are beyond 32 bits; cut to 32, 5000000000 would read 705032704.
    page.UpdateExp(5000000000LL, 9000000000LL);
    page.UpdateRealmPoint(1200, 35);
    EXPECT_EQ(Text("Text_HP"), "90 / 300");
    EXPECT_EQ(Text("Text_MP"), "5 / 80");
    EXPECT_EQ(Text("Text_Exp"), "5000000000 / 9000000000");
    EXPECT_EQ(Text("Text_RealmPoint"), "1200 / 35");
    EXPECT_EQ(page.Value("Text_Exp").first, 5000000000LL);
}

TEST_F(StatePage, TheWeightGoesBesideTheInventorysAndTheShopsLabel)
{
    // Text 6605 is the label put before the weight in the inventory and the shop; the page's own
    // row shows the bare numbers.
    NumberedTextsTable texts(6605, 6605, {{6605, "Weight: "}});
    CUIInventory inventory;
    CUITransactionDlg shop;
    const auto weightText = [](CR4UIBase& w) {
        return widgets::LoadWidgetTree(w, widgets::WidgetTree("w", {0, 0, 100, 20}, {{6, "text_weight", {0, 0, 100, 20}, 0, "f"}}));
    };
    ASSERT_TRUE(weightText(inventory));
    ASSERT_TRUE(weightText(shop));
    // The page reaches the two other windows through the host, so they have to be registered
    // before the first update.
    host.windows.inventory = &inventory;
    host.windows.transaction = &shop;
    // Weights come in tenths: 1234 reads 123.4. The case -5 guards the sign, since -5 / 10 is 0 in
    // whole numbers and would lose the minus.
    const std::pair<std::pair<int, int>, const char*> cases[] = {{{1234, 3000}, "123.4/300.0"}, {{0, 0}, "0.0/0.0"}, {{-5, 7}, "-0.5/0.7"}};
    for (const auto& [values, text] : cases) {
        page.UpdateWeight(values.first, values.second);
        EXPECT_EQ(Text("Text_Weight"), text);
        ASSERT_NE(inventory.WeightText(), nullptr);
        EXPECT_EQ(inventory.WeightText()->GetString(), std::string("Weight: ") + text);
        EXPECT_EQ(shop.WeightText()->GetString(), std::string("Weight: ") + text);
    }

    // Without its own weight row the page leaves the other two alone.
    CUIState bare;
    ASSERT_TRUE(widgets::LoadWidgetTree(bare, widgets::WidgetTree("s", {0, 0, 10, 10}, {})));
    bare.UpdateWeight(1, 2);
    // Still the text of the last case above, so the update with 1 and 2 did not get through.
    EXPECT_EQ(inventory.WeightText()->GetString(), "Weight: -0.5/0.7");
}

TEST_F(StatePage, StatButtonsShowWhilePointsRemainAndAskForOnePoint)
{
    const char* buttons[] = {"Btn_Strength", "Btn_Stamina", "Btn_Dexterity", "Btn_MagicAttack", "Btn_Intelligence"};
    // The last pair checks that buttons hidden at 0 and -1 come back.
    for (const auto& [points, shown] : std::vector<std::pair<int, bool>>{{3, true}, {0, false}, {-1, false}, {1, true}}) {
        page.UpdateBonusPoint(points);
        EXPECT_EQ(Text("Text_BonusPoint"), std::to_string(points));
        for (const char* id : buttons)
            EXPECT_EQ(page.FindChildButton(id)->IsVisible(), shown) << points << " " << id;
    }
    // The codes do not follow the button order: magic attack asks with 5 and intelligence with 4.
    const std::uint8_t codes[] = {1, 2, 3, 5, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(page.ReceiveMessage(page.FindChildButton(buttons[i]), UIMSG_PRESSED));
    // The last update left 1 point, yet five presses send five requests: the page does not count
    // points down itself.
    ASSERT_EQ(players.sent.size(), 5u);
    // The final two bytes are the amount, 1, low byte first.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(players.sent[std::size_t(i)], (std::vector<std::uint8_t>{0x28, codes[i], 0x01, 0x00})) << buttons[i];
    // A press from something other than a stat button, or another message from one, is consumed
    // without a request.
    EXPECT_TRUE(page.ReceiveMessage(page.FindChildString("Text_HP"), UIMSG_PRESSED));
    EXPECT_TRUE(page.ReceiveMessage(page.FindChildButton("Btn_Strength"), UIMSG_SCROLL_MOVED));
    EXPECT_EQ(players.sent.size(), 5u);
    EXPECT_NE(page.HighlightImage(0), nullptr) << "an image is found by its name whatever its type";
    EXPECT_NE(page.HighlightImage(4), nullptr);
    EXPECT_EQ(page.HighlightImage(1), nullptr);
}

TEST_F(StatePage, AMissingRowIsSkippedAndTheOthersStillWork)
{
    CUIState bare;
    ASSERT_TRUE(widgets::LoadWidgetTree(bare, widgets::WidgetTree("s", {0, 0, 100, 100},
                                                                   {{1, "Text_HP", {0, 0, 10, 10}}, // a button: not a text
                                                                    {6, "Text_MP", {0, 0, 100, 12}, 0, "f"}})));
    // The row named Text_HP is a button here, so the update has to skip it as if it were absent.
    bare.UpdateHP(1, 2);
    bare.UpdateMSP(3, 4);
    bare.UpdateBonusPoint(2);
    bare.UpdateStrength(5, 5);
    EXPECT_EQ(bare.FindChildString("Text_MP")->GetString(), "3 / 4");
    EXPECT_EQ(bare.NameText(), nullptr);
    // Release drops the children, so a lookup afterwards finds nothing; any pointer taken from the
    // page earlier must not be used after this.
    bare.Release();
    EXPECT_EQ(bare.FindChildString("Text_MP"), nullptr);
}

} // namespace
