// The chat and system message windows: wrapping by pixel width, the message and line limits, the view
// that follows the bottom or stays where the player scrolled, the line strings, the entered line turned
// into chat packets, private messages and commands, the mode and filter buttons, the continuous notices,
// and the folded-away windows.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/ChatLineView.h"
#include "client/players/CPlayerMySelf.h"
#include "client/ui/CUIManager.h"
#include "tests/support/FixedFont.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using widgets::Widget;

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// A window with a text area of `columns` one-byte characters and `rows` lines of the fixed font (6 x 12
// pixels), a scroll bar with its track bar, and the given further controls.
fixtures::UifElement LineWindow(const std::string& textId, int columns, int rows, std::vector<Widget> more = {})
{
    // The text area starts at 10,10 and ends exactly on a whole number of characters and rows: 30
    // columns by 5 rows gives the rectangle 10,10 to 190,70. The row counts the tests expect come
    // from that height divided by 12.
    std::vector<Widget> controls = {{6, textId, {10, 10, 10 + 6 * columns, 10 + 12 * rows}, 0, "face"},
                                    {5, "scroll", {200, 10, 210, 70}}};
    controls.insert(controls.end(), more.begin(), more.end());
    fixtures::UifElement root = fixtures::UifBase("window", {0, 0, 220, 120});
    for (const Widget& w : controls) {
        // WidgetTree wraps the single widget in a root of its own, so only its first child is
        // taken. Building the controls one at a time lets a scroll bar or an edit get its child
        // before it joins the window.
        fixtures::UifElement e = widgets::WidgetTree("x", {}, {w}).children.front();
        if (w.type == 5) {
            // The track bar fills the scroll bar's own rectangle and hangs below it, not below the
            // window.
            fixtures::UifElement track = fixtures::UifBase("track", w.rect);
            track.type = 7;
            e.children.push_back(track);
        }
        if (w.type == 8) { // the edit shows its text in a string child
            fixtures::UifElement text = fixtures::UifString("text", w.rect);
            text.face = "face";
            e.children.push_back(text);
        }
        // Inserting at the front reverses the list: the text area, first in `controls`, ends up as
        // the last child.
        root.children.insert(root.children.begin(), e);
    }
    return root;
}

// Base of the window tests: fixed font, a manager behind the global pointer and a host that
// records calls. The windows under test live in the test body or in a derived fixture, so they are
// destroyed before these members.
struct LineWindowTest : ::testing::Test {
    void SetUp() override
    {
        // The line height is static, so it is set again for each test; with another value a 60
        // pixel area would not hold five rows.
        FixedFont::lineHeight = 12;
        UIManager = &manager;
    }
    // The manager goes away with the fixture right after this, so the global pointer must be
    // cleared first.
    void TearDown() override { UIManager = nullptr; }

    // Declared first and so destroyed last: the manager and the host are gone before the font
    // installation is undone.
    FixedFont::Install fonts;
    CUIManager manager;
    RecordingMainProcHost host;
};

// --- the word wrap ---

struct WrapCase {
    // Also becomes the test's name, once the characters that are not letters or digits have been
    // replaced.
    const char* name;
    std::string text;
    int limit;
    std::vector<std::string> lines;
};

class WrapText : public ::testing::TestWithParam<WrapCase> {};

// The wrap hands out a start and a length into the text instead of strings. Cutting the text with
// them shows exactly which bytes each line covers, line feeds included.
TEST_P(WrapText, CutsAtThePixelLimitAndLineFeeds)
{
    FixedFont::Install fonts;
    FixedFont font("f", 12, 0);
    const WrapCase& c = GetParam();
    std::vector<std::string> lines;
    ChatLineView::WrapText(c.text, c.limit, font,
                           [&](std::size_t start, std::size_t length) { lines.push_back(c.text.substr(start, length)); });
    EXPECT_EQ(lines, c.lines);
}

const std::string kHan = "\xB0\xA1"; // one two-byte character, 12 pixels

// At 6 pixels a byte, "abcdefg" in 24 pixels fits four characters exactly; the fifth would reach
// 30 and opens the next line. "abc" takes 18, so the 12 pixel character would reach 30 and moves
// down whole, with "d" behind it. When even the first character is too wide, as 12 against 10, no
// cut can help, and the rest comes out as one line. Widths equal to the limit still fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(WrapCase{"fits", "abcd", 24, {"abcd"}},
                      WrapCase{"splits before the character that would cross", "abcdefg", 24, {"abcd", "efg"}},
                      WrapCase{"keeps a two-byte character whole", "abc" + kHan + "d", 24, {"abc", kHan + "d"}},
                      WrapCase{"a character wider than the area ends the wrap", kHan + "abcdef", 10, {kHan + "abcdef"}},
                      WrapCase{"a line feed stays with its line; an empty line is empty", "a\n\nb", 60, {"a\n", "", "b"}},
                      WrapCase{"a lead byte at the very end is one character", "abc\xB0", 18, {"abc", "\xB0"}},
                      WrapCase{"a trailing line feed adds no line", "ab\n", 60, {"ab\n"}},
                      WrapCase{"an empty text gives nothing", "", 60, {}}),
    [](const auto& info) {
        // Google Test accepts only letters, digits and underscores in a parameter name, and the
        // names must differ within the suite. The cast matters because isalnum is undefined for
        // negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The text is measured as a whole before any line is handed out. In "ab#cdef" the "ab" before the
// failing character would fill the 12 pixels by itself, and yet it is not reported.
TEST(WrapTextFailure, ATextThatCannotBeMeasuredGivesNothing)
{
    FixedFont::Install fonts;
    FixedFont font("f", 12, 0);
    std::vector<std::string> lines;
    const auto collect = [&](const std::string& text) {
        lines.clear();
        ChatLineView::WrapText(text, 12, font, [&](std::size_t s, std::size_t n) { lines.push_back(text.substr(s, n)); });
    };
    // Makes measuring fail for a text that contains this character. The setting is static and
    // shared by the fixed fonts, so it has to go back to 0 before another test measures anything.
    FixedFont::failOn = '#';
    collect("ab#cdef");
    EXPECT_TRUE(lines.empty()) << "the whole text does not measure";
    FixedFont::failOn = 0;
}

// --- messages, display lines and the view ---

using MessageWindow = LineWindowTest;

TEST_F(MessageWindow, KeepsTheLast255MessagesAndIgnoresEmptyTexts)
{
    CUIMessageWnd w;
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5)));
    w.AddMsg("", kWhite);
    EXPECT_TRUE(w.Messages().empty());
    EXPECT_TRUE(w.View().DisplayLines().empty());
    for (int i = 0; i < 256; ++i)
        w.AddMsg("line " + std::to_string(i), kWhite);
    ASSERT_EQ(w.Messages().size(), 255u);
    EXPECT_EQ(w.Messages().front().text, "line 1");
    const int pos = w.View().ScrollBar()->Pos();
    w.AddMsg("", kWhite);
    EXPECT_EQ(w.View().ScrollBar()->Pos(), pos) << "an empty text does not move the view";
}

// One message can give several display lines, and each of them carries the message's colour.
TEST_F(MessageWindow, ALineFeedBreaksTheLineAndTheRowsShowTheLastLinesInTheirColours)
{
    CUIMessageWnd w;
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5)));
    ASSERT_EQ(w.View().VisibleLineCount(), 5);
    w.AddMsg("first\nsecond", kRed);
    ASSERT_EQ(w.View().DisplayLines().size(), 2u);
    EXPECT_EQ(w.View().DisplayLines()[0].color, kRed);
    EXPECT_EQ(w.View().DisplayLines()[1].color, kRed);
    // WrapText leaves the line feed at the end of its line, but the row shows the text without it.
    EXPECT_EQ(w.View().LineString(0)->GetString(), "first");
    EXPECT_EQ(w.View().LineString(1)->GetString(), "second");
    EXPECT_EQ(w.View().LineString(0)->Color(), kRed);
    // Rows below the last line exist from the start and hold an empty text.
    EXPECT_EQ(w.View().LineString(2)->GetString(), "");
    for (int i = 0; i < 10; ++i)
        w.AddMsg("m" + std::to_string(i), kWhite);
    // At the bottom: the rows show the last five lines, top down, each a row lower than the one before.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(w.View().LineString(row)->GetString(), "m" + std::to_string(5 + row));
        EXPECT_EQ(w.View().LineString(row)->Region().top, 10 + 12 * row);
    }
}

// Guards the cost of adding a line at the bottom. The view has to reuse the rows that still show
// the right text and set only the text of the new one, although each line moves up by a row.
TEST_F(MessageWindow, AddingALineLaysOutOneRowNotTheColumn)
{
    CUIMessageWnd w;
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5)));
    for (int i = 0; i < 20; ++i)
        w.AddMsg("m" + std::to_string(i), kWhite);
    // Each row string has its own font object that counts its text changes; the cast holds because
    // the fixture installed the fixed font. Summing over all rows keeps the count right even when
    // the row strings change places.
    const auto texts = [&] {
        int n = 0;
        for (int row = 0; row < 5; ++row)
            n += static_cast<FixedFont*>(w.View().LineString(row)->Font())->setTextCount;
        return n;
    };
    const int before = texts();
    w.AddMsg("new", kWhite);
    EXPECT_EQ(texts() - before, 1);
    EXPECT_EQ(w.View().LineString(4)->GetString(), "new");
    // The 21 lines end in m16, m17, m18, m19 and "new", so the other four rows moved up without
    // being set again.
    EXPECT_EQ(w.View().LineString(0)->GetString(), "m16");
}

// The view has two limits. At the bottom, or scrolled up in the middle, the lines are trimmed to
// 100; at the very top they may grow further, up to kMaxDisplayLines, so that the lines being read
// are not taken away. The scroll position is the index of the line in the top row, so trimming has
// to lower it by the number of lines removed.
TEST_F(MessageWindow, ScrolledUpTheViewStaysOnItsLinesAndTheLinesStayBounded)
{
    CUIMessageWnd w;
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5)));
    // The view gives out its scroll bar as const; the test needs to move it as the player would.
    CR4UIScrollBar* scroll = const_cast<CR4UIScrollBar*>(w.View().ScrollBar());
    for (int i = 0; i < 150; ++i)
        w.AddMsg("m" + std::to_string(i), kWhite);
    EXPECT_EQ(w.View().DisplayLines().size(), 100u) << "trimmed to 100 at the bottom";
    // The last position is the line count less the visible rows: 100 - 5 = 95. The lines left are
    // m50 to m149.
    EXPECT_EQ(scroll->Pos(), 95);

    // Scrolled to the top: nothing is trimmed and the view keeps the oldest lines.
    scroll->SetCurrentPos(0);
    for (int i = 0; i < 20; ++i)
        w.AddMsg("t" + std::to_string(i), kWhite);
    // 100 lines and 20 new ones, with none removed, so index 0 is still m50.
    EXPECT_EQ(w.View().DisplayLines().size(), 120u);
    EXPECT_EQ(scroll->Pos(), 0);
    EXPECT_EQ(w.View().LineString(0)->GetString(), "m50");

    // Scrolled up in the middle: the position moves up by the lines trimmed away, on the same line.
    scroll->SetCurrentPos(30);
    // Sent by hand so that the rows are laid out for position 30 before the next line arrives: 50
    // + 30 puts m80 on top.
    w.ReceiveMessage(scroll, UIMSG_SCROLL_MOVED);
    EXPECT_EQ(w.View().LineString(0)->GetString(), "m80");
    // This makes 121 lines; trimming to 100 removes 21, and the position goes from 30 to 9. The
    // oldest line is now m71, and 71 + 9 is m80 again.
    w.AddMsg("u", kWhite);
    EXPECT_EQ(w.View().DisplayLines().size(), 100u);
    EXPECT_EQ(scroll->Pos(), 9);
    EXPECT_EQ(w.View().LineString(0)->GetString(), "m80");

    // At the top for good, the lines still stay bounded: the oldest go, the position follows.
    scroll->SetCurrentPos(0);
    // 100 lines and 1500 new ones go past the larger limit. At position 0 there is no room to
    // follow the trimmed lines, so the position stays 0 and the view shows whatever is oldest now.
    for (int i = 0; i < 1500; ++i)
        w.AddMsg("v", kWhite);
    EXPECT_EQ(w.View().DisplayLines().size(), ChatLineView::kMaxDisplayLines);
    EXPECT_EQ(scroll->Pos(), 0);
}

// Storing messages does not depend on the controls: 300 adds still leave the last 255. Display
// lines need the text area's font to be measured, so there are none, and the missing scroll bar
// must not stop the adding either.
TEST_F(MessageWindow, WithoutTextAreaOrScrollBarItStillKeepsMessagesAndBoundsItsLines)
{
    CUIMessageWnd w;
    // A text area of the wrong type and no scroll bar: nothing is bound.
    ASSERT_TRUE(widgets::LoadWidgetTree(w, widgets::WidgetTree("window", {0, 0, 100, 100},
                                                               {{1, "text_message", {0, 0, 50, 50}}})));
    EXPECT_EQ(w.View().TextControl(), nullptr);
    EXPECT_EQ(w.View().VisibleLineCount(), 0);
    for (int i = 0; i < 300; ++i)
        w.AddMsg("m", kWhite);
    EXPECT_EQ(w.Messages().size(), 255u);
    EXPECT_TRUE(w.View().DisplayLines().empty()) << "nothing to measure with";
}

// A second Init on a loaded window empties it first: the messages go and the view has no rows
// until the next load. Loading over a loaded window must replace the rows, not add to them.
TEST_F(MessageWindow, ReleasingForgetsLinesAndALoadAgainMakesFreshRows)
{
    CUIMessageWnd w;
    w.Init(&manager);
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5)));
    w.AddMsg("kept?", kWhite);
    w.Init(&manager);
    EXPECT_TRUE(w.Messages().empty());
    EXPECT_EQ(w.View().VisibleLineCount(), 0);
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 3)));
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 3))); // loaded over itself
    EXPECT_EQ(w.View().VisibleLineCount(), 3);
    int rows = 0;
    // The rows the view makes are string children without an id, which tells them apart from
    // "text_message", a string as well. Rows kept from an earlier load would push the count above
    // 3.
    for (const CR4UIBase* child : w.Children())
        rows += child->UIType() == UI_TYPE_STRING && child->ID().empty();
    EXPECT_EQ(rows, 3) << "the rows of the earlier load are gone";
}

TEST_F(MessageWindow, TheOffButtonFoldsItAwayAndTheFoldedWindowFollowsItsCorner)
{
    CUIMessageWnd w;
    CUIMessageWnd2 folded;
    // The open window finds its folded counterpart through the host's window table, so it has to
    // be entered there before the window moves.
    host.windows.messageWnd2 = &folded;
    ASSERT_TRUE(widgets::LoadWidgetTree(w, LineWindow("text_message", 30, 5, {{2, "btn_off", {0, 0, 10, 10}}})));
    ASSERT_TRUE(widgets::LoadWidgetTree(folded, widgets::WidgetTree("w2", {0, 0, 50, 20}, {{1, "btn_on", {0, 0, 10, 10}}})));
    EXPECT_TRUE(w.ReceiveMessage(w.FindChild(2, "btn_off"), UIMSG_PRESSED)) << "bound whatever its type";
    EXPECT_TRUE(folded.ReceiveMessage(folded.FindChildButton("btn_on"), UIMSG_PRESSED));
    // Only a press unfolds the window; another message from the same button is reported as not
    // handled and must not toggle, which the count of two confirms.
    EXPECT_FALSE(folded.ReceiveMessage(folded.FindChildButton("btn_on"), UIMSG_SCROLL_MOVED));
    EXPECT_EQ(host.Count("toggle message window"), 2);
    // The two windows share their lower left corner, not the upper one: the open window is 120
    // high, so its bottom, and with it the folded window's, lies at 400 + 120 = 520.
    w.SetPos(300, 400);
    EXPECT_EQ(folded.Region().left, 300);
    EXPECT_EQ(folded.Region().bottom, 520);
    // A move by nothing reports that nothing moved.
    EXPECT_FALSE(w.MoveBy(0, 0));
}

// --- the chat window ---

std::vector<Widget> ChatControls()
{
    // Type 8 is the edit, for which LineWindow adds the string child that holds the entered text.
    // The text area itself comes from LineWindow too and is not listed here.
    return {{8, "edit0", {10, 90, 190, 105}},          {1, "btn_normal", {0, 0, 5, 5}},
            {1, "btn_private", {5, 0, 10, 5}},         {1, "btn_party_force", {10, 0, 15, 5}},
            {1, "btn_clan", {15, 0, 20, 5}},           {1, "btn_shout", {20, 0, 25, 5}},
            {1, "btn_check_normal", {25, 0, 30, 5}},   {1, "btn_off", {30, 0, 35, 5}},
            {6, "text_notice_title", {0, 110, 100, 120}, 0, "face"}};
}

// A loaded chat window with an own player behind the global pointer. The window is loaded without
// Init, so a test that needs the manager to know it has to attach and load it again.
struct ChatWindow : LineWindowTest {
    void SetUp() override
    {
        LineWindowTest::SetUp();
        ASSERT_TRUE(widgets::LoadWidgetTree(chat, LineWindow("text0", 30, 5, ChatControls())));
        OwnPlayer = &own;
    }
    void TearDown() override
    {
        // Cleared before the player object is destroyed with the fixture, and before the base
        // takes the manager away.
        OwnPlayer = nullptr;
        LineWindowTest::TearDown();
    }
    // Types a line and presses Enter. The flag is reset first, so the last check shows that this
    // Enter set it; it is set even for lines that send nothing, such as an empty one or one that
    // is too long.
    void Enter(const std::string& line)
    {
        chat.EditField()->SetString(line);
        chat.LineSentFlag = 0;
        EXPECT_TRUE(chat.ReceiveMessage(chat.EditField(), UIMSG_EDIT_ENTER));
        EXPECT_EQ(chat.LineSentFlag, 1);
    }
    CR4UIBase* Button(const char* id) const { return chat.FindChildButton(id); }

    CUIChat chat;
    CPlayerMySelf own;
};

// The procedure's calls in the order made (the private partner is chosen before the line goes), then the
// chat lines sent; sends() puts both in that one order.
struct EnterCase {
    std::string line;
    // The mode in force before Enter; it decides where a line without a prefix goes.
    ChatType mode;
    // 0 stands for no clan, and a clan line is then dropped.
    int clan;
    std::vector<std::string> calls;
    std::vector<std::pair<ChatType, std::string>> chats;
};

// Gives a chat line the same text form as the recorded calls, so both fit in one list and their
// order can be compared.
std::string ChatSend(const std::pair<ChatType, std::string>& chat)
{
    return "chat " + std::to_string(int(chat.first)) + " " + chat.second;
}

class ChatEntry : public ChatWindow, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(ChatEntry, TurnsTheLineIntoChatPrivateLinesOrACommand)
{
    const EnterCase& c = GetParam();
    chat.ChangeChatMode(c.mode);
    own.m_iClanID = c.clan;
    Enter(c.line);
    std::vector<std::string> sends;
    std::size_t chats = 0;
    // The host records a chat line twice: as a bare "chat" among the calls, which gives its place,
    // and with type and text in `chats`. Each bare entry is filled from the next chat line, so
    // "whisper bob", "chat" becomes "whisper bob" followed by the line's type and text. A "chat"
    // without a recorded line turns into "?" and fails the comparison.
    for (const std::string& call : host.calls)
        sends.push_back(call != "chat" ? call : chats < host.chats.size() ? ChatSend(host.chats[chats++]) : "?");
    std::vector<std::string> expected = c.calls;
    for (const auto& chat : c.chats)
        expected.push_back(ChatSend(chat));
    EXPECT_EQ(sends, expected) << c.line;
}

// Already too long for the text after a prefix: such a line is dropped whole, not cut to fit.
const std::string k128(128, 'x');

// A prefix overrides the mode: "!" shouts, "#" goes to the party, "$" to the clan and "@" to one
// player, while "/" passes on the whole line as a command, slash included. A lone "!" has nothing
// behind it and is sent as plain text in the current mode. After "@", the name ends at the first
// space and further spaces are skipped. No name keeps the last partner; a name of 21 letters drops
// the line. The partner is chosen even when the text is then missing or too long.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatEntry,
    ::testing::Values(
        EnterCase{"", ChatNormal, 0, {}, {}},
        EnterCase{"!", ChatParty, 0, {}, {{ChatParty, "!"}}},
        EnterCase{"hello", ChatShout, 0, {}, {{ChatShout, "hello"}}},
        EnterCase{"!hey all", ChatNormal, 0, {}, {{ChatShout, "hey all"}}},
        EnterCase{"#team", ChatNormal, 0, {}, {{ChatParty, "team"}}},
        EnterCase{"$clan", ChatNormal, 0, {}, {}},
        EnterCase{"$clan", ChatNormal, 7, {}, {{ChatClan, "clan"}}},
        EnterCase{"!" + k128, ChatNormal, 0, {}, {}},
        EnterCase{"/trade bob", ChatNormal, 0, {"command /trade bob"}, {}},
        EnterCase{"@bob hi there", ChatNormal, 0, {"whisper bob"}, {{ChatPrivate, "hi there"}}},
        EnterCase{"@bob    spaced", ChatNormal, 0, {"whisper bob"}, {{ChatPrivate, "spaced"}}},
        EnterCase{"@ to the last partner", ChatNormal, 0, {}, {{ChatPrivate, "to the last partner"}}},
        EnterCase{"@bob", ChatNormal, 0, {"whisper bob"}, {}},
        EnterCase{"@abcdefghijklmnopqrstu hi", ChatNormal, 0, {}, {}},
        EnterCase{"@bob " + k128, ChatNormal, 0, {"whisper bob"}, {}}));

// Five buttons serve more than five modes: notices count as normal, and force shares the party's
// button. All five are checked for each mode, so a button left down from the mode before is
// noticed.
TEST_F(ChatWindow, ModeButtonsShowTheModeAndTheFilterButtonItsFilter)
{
    struct Case {
        ChatType mode;
        const char* down;
    };
    const Case cases[] = {{ChatNormal, "btn_normal"},     {ChatAnnouncement, "btn_normal"},
                          {ChatContinuousNotice, "btn_normal"}, {ChatPrivate, "btn_private"},
                          {ChatParty, "btn_party_force"}, {ChatForce, "btn_party_force"},
                          {ChatClan, "btn_clan"},         {ChatShout, "btn_shout"}};
    const char* modeButtons[] = {"btn_normal", "btn_private", "btn_party_force", "btn_clan", "btn_shout"};
    for (const Case& c : cases) {
        chat.ChangeChatMode(c.mode);
        for (const char* id : modeButtons)
            EXPECT_EQ(Button(id)->State(), std::string(id) == c.down ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL)
                << int(c.mode) << " " << id;
        // The filters start switched on, and an active filter shows as a pressed button.
        EXPECT_EQ(Button("btn_check_normal")->State(), UI_STATE_BUTTON_DOWN) << int(c.mode);
    }
    // The private filter off: the private mode shows the filter button up; an unknown mode leaves it.
    chat.ChangeChatMode(ChatPrivate);
    // The press switches off the filter of the current mode, private. Choosing the mode again then
    // has to show that filter's state.
    chat.ReceiveMessage(Button("btn_check_normal"), UIMSG_PRESSED);
    chat.ChangeChatMode(ChatPrivate);
    EXPECT_EQ(Button("btn_check_normal")->State(), UI_STATE_BUTTON_NORMAL);
    // This mode has no button, so all five go up. The filter button keeps the state the private
    // mode gave it.
    chat.ChangeChatMode(ChatWarBanner);
    for (const char* id : modeButtons)
        EXPECT_EQ(Button(id)->State(), UI_STATE_BUTTON_NORMAL);
    EXPECT_EQ(Button("btn_check_normal")->State(), UI_STATE_BUTTON_NORMAL);
    EXPECT_EQ(chat.ChatMode(), ChatWarBanner);

    chat.ReceiveMessage(Button("btn_clan"), UIMSG_PRESSED);
    EXPECT_EQ(chat.ChatMode(), ChatClan);
}

// The filter acts when a line arrives, not when lines are drawn. "before" came in with the filter
// on and stays; "dropped" is not even stored, so switching the filter on again could not bring it
// back.
TEST_F(ChatWindow, TheFilterButtonSwitchesOnlyTheFilterOfTheModeAndShownLinesStay)
{
    chat.AddChatMsg(ChatPrivate, "before", kWhite);
    chat.ReceiveMessage(Button("btn_private"), UIMSG_PRESSED);
    chat.ReceiveMessage(Button("btn_check_normal"), UIMSG_PRESSED);
    EXPECT_FALSE(chat.FilterOn(ChatPrivate));
    for (ChatType t : {ChatNormal, ChatParty, ChatForce, ChatShout, ChatClan})
        EXPECT_TRUE(chat.FilterOn(t)) << int(t);
    chat.AddChatMsg(ChatPrivate, "dropped", kWhite);
    // An announcement has no filter to switch off, so it is the second of the two stored messages.
    chat.AddChatMsg(ChatAnnouncement, "never filtered", kWhite);
    ASSERT_EQ(chat.Messages().size(), 2u);
    EXPECT_EQ(chat.Messages().front().text, "before");
    EXPECT_EQ(chat.View().LineString(0)->GetString(), "before");

    chat.ReceiveMessage(Button("btn_party_force"), UIMSG_PRESSED);
    chat.ReceiveMessage(Button("btn_check_normal"), UIMSG_PRESSED);
    EXPECT_FALSE(chat.FilterOn(ChatForce)) << "party and force share their filter";
}

// Shout with its filter off is chosen so that both the mode and the filter differ from their
// starting values; only then can the test tell what was reset and what was kept.
TEST_F(ChatWindow, ReleaseEmptiesTheLinesAndModeButKeepsFiltersAndNotices)
{
    chat.ReceiveMessage(Button("btn_shout"), UIMSG_PRESSED);
    chat.ReceiveMessage(Button("btn_check_normal"), UIMSG_PRESSED);
    chat.AddChatMsg(ChatNormal, "line", kWhite);
    chat.ContinuousNotices().push_back({"notice", kRed});
    chat.Release();
    EXPECT_TRUE(chat.Messages().empty());
    EXPECT_EQ(chat.ChatMode(), ChatNormal);
    EXPECT_FALSE(chat.FilterOn(ChatShout));
    EXPECT_EQ(chat.ContinuousNotices().size(), 1u);
    // The control pointers are dropped with the controls, so code that runs after a release has to
    // expect null here.
    EXPECT_EQ(chat.EditField(), nullptr);
}

// One showing is allowed per clear, and only the first stored notice is used: the second call adds
// nothing and does not move on to "second".
TEST_F(ChatWindow, TheFirstContinuousNoticeShowsOnceAfterEachClear)
{
    chat.ContinuousNotices().push_back({"first", kRed});
    chat.ContinuousNotices().push_back({"second", kWhite});
    chat.ShowContinuousMsg();
    chat.ShowContinuousMsg();
    ASSERT_EQ(chat.Messages().size(), 1u);
    EXPECT_EQ(chat.Messages().back().text, "first");
    EXPECT_EQ(chat.Messages().back().color, kRed);
    // The clear does two things: it empties the notices and allows one showing again.
    chat.ClearContinuousMsg();
    chat.ShowContinuousMsg();
    EXPECT_EQ(chat.Messages().size(), 1u) << "nothing stored after the clear";
    chat.ContinuousNotices().push_back({"third", kWhite});
    // The call made on the empty list did not use up that showing, so a notice that arrives later
    // still appears.
    chat.ShowContinuousMsg();
    EXPECT_EQ(chat.Messages().back().text, "third");
}

TEST_F(ChatWindow, OffAndOnButtonsToggleAndTheFoldedWindowFollows)
{
    CUIChat2 folded;
    host.windows.chat2 = &folded;
    ASSERT_TRUE(widgets::LoadWidgetTree(folded, widgets::WidgetTree("c2", {0, 0, 40, 16}, {{1, "BTN_ON", {0, 0, 10, 10}}})));
    EXPECT_TRUE(chat.ReceiveMessage(Button("btn_off"), UIMSG_PRESSED));
    EXPECT_TRUE(folded.ReceiveMessage(folded.UnfoldButton(), UIMSG_PRESSED));
    EXPECT_EQ(host.Count("toggle chat"), 2);
    // A message without a sender is reported as not handled; it must not match a control that was
    // not bound.
    EXPECT_FALSE(chat.ReceiveMessage(nullptr, UIMSG_PRESSED));
    chat.MoveBy(50, 60);
    EXPECT_EQ(folded.Region().left, chat.Region().left);
    EXPECT_EQ(folded.Region().bottom, chat.Region().bottom);
    // The first row starts at 10, and the move down by 60 puts it at 70. The line added afterwards
    // must be laid out from the moved text area, not from the place where the window was loaded.
    EXPECT_EQ(chat.View().LineString(0)->Region().top, 70) << "the rows move with the window";
    chat.AddChatMsg(ChatNormal, "after the move", kWhite);
    EXPECT_EQ(chat.View().LineString(0)->Region().top, 70);
}

// Escape in the chat first lets the manager choose the focused window by its show rules, then
// hands the key to that window. Other keys, such as Return, are left unhandled and reach no other
// window.
TEST_F(ChatWindow, EscapeAppliesTheShowRulesAndPassesTheKeyToTheWindowTheyFocus)
{
    // A window that counts the keys it is given.
    struct KeyCounter : CR4UIBase {
        bool HandleKeyDown(int key) override
        {
            keys.push_back(key);
            return true;
        }
        std::vector<int> keys;
    } other;
    // The fixture loads the chat without attaching it. Init makes it known to the manager and
    // empties it, so the controls have to be loaded again.
    chat.Init(&manager);
    ASSERT_TRUE(widgets::LoadWidgetTree(chat, LineWindow("text0", 30, 5, ChatControls())));
    other.Init(&manager); // in front of the chat
    EXPECT_FALSE(chat.HandleKeyDown(UIKEY_RETURN));
    EXPECT_TRUE(other.keys.empty());
    EXPECT_TRUE(chat.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_EQ(manager.FocusedUI(), &other);
    EXPECT_EQ(other.keys, std::vector<int>{UIKEY_ESCAPE});
    // With the other window hidden, the chat is the one that gets the focus. Handing the key on
    // would then call this same handler again, so it must stop here and still report the key as
    // handled.
    other.SetVisible(false);
    EXPECT_TRUE(chat.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_EQ(manager.FocusedUI(), &chat);
    EXPECT_EQ(other.keys.size(), 1u) << "the chat itself is focused: the key goes nowhere else";
}

} // namespace
