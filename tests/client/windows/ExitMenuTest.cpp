// The exit menu's two roads: out of combat a choice acts at once (the box of the return and the return, the
// settings program and quit, quit); within combat it starts the exit countdown of play instead.
#include "R4Base/ui/CR4UIButton.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIExitMenu.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "tests/support/CaptureMessageBoxHost.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

namespace {

struct ExitMenu : ::testing::Test {
    void SetUp() override
    {
        UIManager = &manager;
        MessageBoxManager = &boxes;
        boxes.SetHost(&shell);
        host.windows.chat = &chat;
        menu.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(menu, widgets::WidgetTree("exit", {400, 300, 600, 460},
                                                                      {{1, "btn_chr", {410, 310, 590, 340}},
                                                                       {1, "btn_option", {410, 345, 590, 375}},
                                                                       {1, "btn_exit", {410, 380, 590, 410}},
                                                                       {1, "btn_cancel", {410, 415, 590, 445}}})));
        menu.SetVisible(true);
    }
    void TearDown() override
    {
        UIManager = nullptr;
        MessageBoxManager = nullptr;
    }
    bool Press(CR4UIButton* b) { return menu.ReceiveMessage(b, UIMSG_PRESSED); }

    FixedFont::Install fonts;
    NumberedTextsTable texts{6600, 7700};
    CUIManager manager;
    CUIMessageBoxManager boxes;
    CaptureMessageBoxHost shell;
    RecordingMainProcHost host;
    CUIChat chat;
    CUIExitMenu menu;
};

TEST_F(ExitMenu, OutOfCombatTheChoicesActAtOnce)
{
    EXPECT_EQ(manager.FocusedUI(), &menu) << "shown, the show rules focus it";
    EXPECT_TRUE(Press(menu.CharacterButton()));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "text 6609");
    EXPECT_EQ(host.boxes[0].title, "");
    EXPECT_EQ(host.boxes[0].style, 0);
    EXPECT_EQ(host.boxes[0].behaviour, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box", "character select"}));
    EXPECT_FALSE(menu.IsVisible());

    menu.SetVisible(true);
    Press(menu.OptionButton());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"settings"}) << "no settings program: the game stays";
    EXPECT_TRUE(menu.IsVisible());
    shell.hasSettingsProgram = true;
    Press(menu.OptionButton());
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"settings", "settings", "quit 0"}));
    shell.calls.clear();
    Press(menu.ExitButton());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"quit 0"});
    EXPECT_TRUE(chat.Messages().empty());
    EXPECT_EQ(host.exitMode, 0);
}

TEST_F(ExitMenu, NoBoxPromisesAReturnThatCannotBegin)
{
    host.canReturn = false; // another reconnect runs (a server change, an earlier return)
    Press(menu.CharacterButton());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(menu.IsVisible()) << "the menu stays, as nothing happened";
}

TEST_F(ExitMenu, WithinCombatEachChoiceStartsTheCountdown)
{
    host.combatTimer = 3.5f;
    struct Case {
        CR4UIButton* button;
        std::uint8_t mode;
    } cases[] = {{menu.CharacterButton(), 1}, {menu.OptionButton(), 2}, {menu.ExitButton(), 2}, {menu.CharacterButton(), 1}};
    std::size_t lines = 0;
    for (const Case& c : cases) {
        menu.SetVisible(true);
        EXPECT_TRUE(Press(c.button));
        EXPECT_EQ(host.exitMode, c.mode);
        EXPECT_FALSE(menu.IsVisible());
        ASSERT_EQ(chat.Messages().size(), ++lines);
        EXPECT_EQ(chat.Messages().back().text, "text 7634");
        EXPECT_EQ(chat.Messages().back().color, 0xFFFF0000u);
    }
    EXPECT_TRUE(shell.calls.empty()) << "the settings program is not started, nothing quits yet";
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.Count("character select"), 0);

    // Without a chat window a choice in combat does nothing and the menu stays.
    host.windows.chat = nullptr;
    host.exitMode = 0;
    menu.SetVisible(true);
    Press(menu.ExitButton());
    EXPECT_EQ(host.exitMode, 0);
    EXPECT_TRUE(menu.IsVisible());
}

TEST_F(ExitMenu, CancelHidesAndHidingResetsThePressedLook)
{
    for (CR4UIButton* b : {menu.CharacterButton(), menu.OptionButton(), menu.ExitButton(), menu.CancelButton()})
        b->SetState(UI_STATE_BUTTON_DOWN);
    Press(menu.CancelButton());
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_EQ(manager.FocusedUI(), nullptr);
    for (CR4UIButton* b : {menu.CharacterButton(), menu.OptionButton(), menu.ExitButton(), menu.CancelButton()})
        EXPECT_EQ(b->State(), UI_STATE_BUTTON_NORMAL);
    EXPECT_FALSE(menu.ReceiveMessage(nullptr, UIMSG_PRESSED));

    // Outside play nothing acts.
    host.exists = false;
    menu.SetVisible(true);
    EXPECT_TRUE(Press(menu.ExitButton()));
    Press(menu.CancelButton());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(menu.IsVisible());
}

// Released (play's windows are released when play is left, or when a load fails), the menu forgets its
// buttons: hiding it afterwards writes through none of them.
TEST_F(ExitMenu, ReleaseForgetsTheButtons)
{
    ASSERT_NE(menu.CancelButton(), nullptr);
    menu.Release(); // deletes the buttons with the other children
    menu.SetVisible(false);
    EXPECT_FALSE(menu.IsVisible());
}

} // namespace
