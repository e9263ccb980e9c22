// The command list and the command entry: categories and their commands (the game master's only for
// authority 0), running a command by double click or Enter, the one command that asks for its argument,
// the keys that move between and inside the lists, and the rebuild on every own-character record.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/players/CPlayerMySelf.h"
#include "client/skills/CUICmdEdit.h"
#include "client/skills/CUICmdList.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/WidgetTree.h"
#include "tools/demo/DemoSkillWindows.h"

#include <gtest/gtest.h>

namespace {

// The list and the entry are joined only through host.windows: choosing a command either runs it
// at once or opens the entry, and the entry runs it once its argument is confirmed. Commands that
// ran are read back from host.calls. Each command word carries its own slot number, so "word23" in
// a list or a call tells which slot was used. The own character is reached through the global
// OwnPlayer, which SetUp sets and TearDown clears.
struct CommandList : ::testing::Test {
    void SetUp() override
    {
        OwnPlayer = &own;
        // Any value but 0 would do for an ordinary character here; the category test switches to 0
        // for the game master's commands.
        own.m_iAuthority = 1;
        for (int i = 0; i < 71; ++i)
            host.commandWords[i] = "word" + std::to_string(i);
        host.windows.cmdList = &list;
        host.windows.cmdEdit = &entry;
        ASSERT_TRUE(widgets::LoadWidgetTree(list, widgets::WidgetTree("cmdlist", {700, 10, 1000, 400},
                                                                      {{14, "list_curtailment", {710, 20, 840, 380}},
                                                                       {14, "list_content", {850, 20, 990, 380}},
                                                                       {1, "btn_cancel", {970, 385, 990, 398}}})));
        fixtures::UifElement edit = widgets::WidgetTree("cmdedit", {300, 300, 500, 380},
                                                        {{6, "Text_cmd", {310, 310, 490, 330}},
                                                         {8, "edit_cmd", {310, 335, 490, 350}},
                                                         {1, "btn_ok", {310, 355, 390, 375}},
                                                         {1, "btn_cancel", {400, 355, 490, 375}}});
        // The string has to be in the tree before it is loaded, so it is added to the layout of
        // the edit (type 8) and covers the same region.
        for (fixtures::UifElement& child : edit.children)
            if (child.type == 8) { // the entry shows its text in a string of its own
                fixtures::UifElement text = fixtures::UifBase("text", child.region);
                text.type = 6;
                child.children.push_back(text);
            }
        ASSERT_TRUE(widgets::LoadWidgetTree(entry, edit));
        // Starts hidden, so that a visible entry later proves a command opened it.
        entry.SetVisibleQuiet(false);
    }
    void TearDown() override
    {
        // SetUp can stop at a failed assertion before the entry is loaded, and TearDown runs even
        // then, hence the check. The focus is released while the edit still exists, since the
        // members are destroyed after TearDown.
        if (entry.CmdEdit())
            entry.CmdEdit()->KillFocus();
        OwnPlayer = nullptr;
    }
    std::vector<std::string> Items(const CR4UIList* l) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < l->ItemCount(); ++i) {
            std::string s;
            l->GetString(i, s);
            out.push_back(s);
        }
        return out;
    }
    // The selection is set first and the message sent second, so the window's handler finds the
    // new line when it fills the commands.
    void SelectCategory(int c)
    {
        list.CategoryList()->SetSelection(c);
        list.ReceiveMessage(list.CategoryList(), UIMSG_LIST_SELECT);
    }
    // Keeps only the calls that begin with "command " and cuts off those 8 characters: "command
    // /word23" becomes "/word23". Other recorded calls do not disturb the counts.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> out;
        for (const std::string& c : host.calls)
            if (c.rfind("command ", 0) == 0)
                out.push_back(c.substr(8));
        return out;
    }

    // Declared ahead of the host and the windows, so it is destroyed after them. Text 8702 is the
    // pattern for a command's tooltip; numbers without an entry of their own read "text" and the
    // number.
    NumberedTextsTable texts{7800, 9600, {{8702, "help of {}"}}};
    CPlayerMySelf own;
    RecordingMainProcHost host;
    CUICmdList list;
    CUICmdEdit entry;
};

TEST_F(CommandList, EightCategoriesAndTheGameMastersCommandsOnlyForAuthorityZero)
{
    // Both passes use the same list, so the second one also checks that a rebuild replaces the old
    // contents.
    for (const int authority : {1, 0}) {
        SCOPED_TRACE(authority);
        own.m_iAuthority = authority;
        ASSERT_TRUE(list.CreateCategoryList());
        EXPECT_EQ(list.CategoryList()->ItemCount(), 8) << "a second record does not add the categories again";
        EXPECT_EQ(Items(list.CategoryList())[3], "text 7803");
        EXPECT_EQ(list.CategoryList()->Item(3)->Tooltip(), "text 7903");
        EXPECT_EQ(list.CategoryList()->Item(3)->TooltipColor(), 0xFF90EE90u);
        EXPECT_EQ(list.CategoryList()->Item(7)->Color(), 0xFFFFFF00u);

        SelectCategory(7);
        const std::vector<std::string> gm = Items(list.ContentList());
        if (authority == 0) {
            // Slots 35 to 55 make 21 commands.
            ASSERT_EQ(gm.size(), 21u);
            EXPECT_EQ(gm.front(), "word35");
            EXPECT_EQ(gm.back(), "word55");
        } else {
            EXPECT_TRUE(gm.empty());
        }
        // Leaves category 7, so the next pass selects it anew under the other authority.
        SelectCategory(0);
    }
    SelectCategory(3);
    EXPECT_EQ(Items(list.ContentList()).size(), 9u);
    EXPECT_EQ(list.ContentList()->Item(2)->Tooltip(), "help of word23");
}

TEST_F(CommandList, ChoosingACommandRunsItsWordAndTheFirstOneAsksForAnArgument)
{
    list.CreateCategoryList();
    SelectCategory(3);
    list.ContentList()->SetSelection(2);
    list.ReceiveMessage(list.ContentList(), UIMSG_LIST_DBLCLICK);
    // The slash is put in front of the word when the command runs.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/word23"}));

    SelectCategory(0);
    EXPECT_TRUE(list.ChooseCommand(0));
    EXPECT_TRUE(entry.IsVisible());
    EXPECT_EQ(entry.CmdString()->GetString(), "word0");
    EXPECT_TRUE(entry.CmdEdit()->HasFocus());
    EXPECT_EQ(Commands().size(), 1u) << "nothing runs before the argument";

    // A marker: if the second ChooseCommand filled the entry again, it would be overwritten.
    entry.CmdString()->SetString("changed");
    list.ChooseCommand(0);
    EXPECT_EQ(entry.CmdString()->GetString(), "changed") << "an open entry is left as it is";

    entry.CmdString()->SetString("word0");
    entry.CmdEdit()->SetString("Someone");
    entry.ReceiveMessage(entry.FindChildButton("btn_ok"), UIMSG_PRESSED);
    EXPECT_EQ(Commands().back(), "/word0 Someone");
    EXPECT_EQ(entry.LastArgument(), "Someone");
    EXPECT_FALSE(entry.IsVisible());
    EXPECT_FALSE(entry.CmdEdit()->HasFocus()) << "hiding takes the focus away";

    list.ChooseCommand(0);
    entry.CmdEdit()->SetString("");
    entry.ReceiveMessage(entry.FindChildButton("btn_cancel"), UIMSG_PRESSED);
    EXPECT_FALSE(entry.IsVisible());
    // Still the two from before, "/word23" and "/word0 Someone"; cancelling adds none.
    EXPECT_EQ(Commands().size(), 2u);

    SelectCategory(7); // empty for this character
    EXPECT_FALSE(list.ChooseCommand(0));
}

TEST_F(CommandList, KeysMoveInsideTheFocusedListAndEnterRunsTheSelectedCommand)
{
    list.CreateCategoryList();
    SelectCategory(0);
    EXPECT_TRUE(list.HandleKeyDown(200));
    EXPECT_EQ(list.CategoryList()->Selection(), 0) << "Up on the first category stays";
    // Seven steps reach the last category, and the other two must neither wrap nor run past the
    // end.
    for (int i = 0; i < 9; ++i)
        list.HandleKeyDown(208);
    EXPECT_EQ(list.CategoryList()->Selection(), 7) << "Down on the last category stays";
    EXPECT_EQ(list.CurrentCategory(), 7);
    list.HandleKeyDown(200);
    list.HandleKeyDown(200);
    EXPECT_EQ(list.CurrentCategory(), 5);
    // Two steps up from 7 give category 5, which begins at slot 56. The game master's category 7
    // holds 35 to 55, so slots do not follow the order of the categories.
    EXPECT_EQ(Items(list.ContentList()).front(), "word56") << "the commands follow the category";

    // This key moves the focus from the categories to the commands; the wheel and the run key
    // below then act on the command list.
    EXPECT_TRUE(list.HandleKeyDown(15));
    EXPECT_EQ(list.Focus(), 1);
    list.ContentList()->SetSelection(0);
    list.HandleMouseWheel(-120); // down
    EXPECT_EQ(list.ContentList()->Selection(), 1);
    EXPECT_EQ(list.CategoryList()->Selection(), 5) << "the categories keep theirs";
    EXPECT_TRUE(list.HandleKeyDown(28));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/word57"}));
    // A key the window has no use for is reported as not handled.
    EXPECT_FALSE(list.HandleKeyDown(30));

    EXPECT_TRUE(list.HandleKeyDown(1));
    // Closing by key starts the slide, so the test looks at that flag and not at visibility.
    EXPECT_TRUE(list.slide.slidingOut);
}

} // namespace

// The demo's layouts of both windows hold every control the windows bind.
TEST_F(CommandList, TheDemoLayoutsHoldBothListsTheEntryAndTheButtons)
{
    CUICmdList demoList;
    CUICmdEdit demoEntry;
    // A layout absent from the demo would pass through this loop unnoticed; the lookups after it
    // are what require both windows to be filled.
    for (const auto& [name, root] : demo::SkillLayouts()) {
        if (name == demo::kCmdListLayout) {
            ASSERT_TRUE(widgets::LoadWidgetTree(demoList, root));
        }
        if (name == demo::kCmdEditLayout) {
            ASSERT_TRUE(widgets::LoadWidgetTree(demoEntry, root));
        }
    }
    ASSERT_TRUE(demoList.CreateCategoryList());
    EXPECT_EQ(demoList.CategoryList()->ItemCount(), CUICmdList::kCategories);
    EXPECT_TRUE(demoList.FindChildButton("btn_cancel"));
    EXPECT_TRUE(demoEntry.CmdEdit());
    for (const char* id : {"btn_ok", "btn_cancel"})
        EXPECT_TRUE(demoEntry.FindChildButton(id)) << id;
    EXPECT_TRUE(demoEntry.FindChildString("Text_cmd"));
    // Hides the local entry before it goes out of scope; hiding also takes the focus from its
    // edit.
    demoEntry.SetVisibleQuiet(false);
}
