// The party board and the trade board with its side choice, entry editor and memo pane: pages read from
// the server's answers, one request at a time, the refresh interval, selection, and the requests of the
// confirmations.
#include "R4Base/log/Clock.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/Packet.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeExplanation.h"
#include "client/npc/CUITradeSellBBS.h"
#include "tests/client/windows/NpcTestKit.h"
#include "tools/testserver/BoardPackets.h"

#include <fmt/format.h>

namespace {

using npc_test::Bytes;

// The clock the boards read during these tests. Tests move it by hand, so the wait between page
// requests can be checked without real time passing.
float g_now = 100.0f;
float Now() { return g_now; }

// A payload writer for the server's answers.
struct Body {
    // The append methods return the body itself so that a packet can be written in one chain, in
    // the order the board reads it. Text puts a 16-bit length before the letters, without a
    // closing zero.
    Packet p;
    Body& U8(std::uint8_t v) { p.Append(&v, 1); return *this; }
    Body& I16(std::int16_t v) { p.Append(&v, 2); return *this; }
    Body& I32(std::int32_t v) { p.Append(&v, 4); return *this; }
    Body& Text(const std::string& s) { I16(std::int16_t(s.size())); p.Append(s.data(), s.size()); return *this; }
};

// Builds the part of the layout that both boards share. The cells are numbered down the columns,
// 23 rows to each of three columns, so cell i is row i % 23 of column i / 23: text_24 is row 1 of
// the second column.
std::vector<widgets::Widget> BoardControls(std::initializer_list<const char*> buttons, const char* pageLabel)
{
    std::vector<widgets::Widget> controls;
    for (int i = 0; i < 69; ++i) {
        const int row = i % 23, column = i / 23;
        controls.push_back({6, fmt::format("text_{:02}", i), {column * 60, row * 12, column * 60 + 60, row * 12 + 12}, 0, "face"});
    }
    // The buttons are 10 wide and 12 apart, so they do not overlap, and at y 290 they lie below
    // the last row, which ends at 23 * 12 = 276.
    int x = 0;
    for (const char* id : buttons) {
        controls.push_back({1, id, {x, 290, x + 10, 300}});
        x += 12;
    }
    controls.push_back({6, pageLabel, {0, 300, 40, 310}, 0, "face"});
    return controls;
}

// Puts the hand-driven clock in place for a test and takes it away afterwards. The time is a
// global shared by the tests, so it is set back to 100 at every start.
struct BoardKit : npc_test::Kit {
    void SetUp() override
    {
        Kit::SetUp();
        g_now = 100.0f;
        SetTimeSecondsSource(&Now);
    }
    void TearDown() override
    {
        // Clears the source so that code running after the test does not keep reading g_now.
        SetTimeSecondsSource(nullptr);
        Kit::TearDown();
    }
};

// --- the party board ---

struct PartyBoard : BoardKit {
    void SetUp() override
    {
        BoardKit::SetUp();
        board.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(
            board, npc_test::Tree("party", {0, 0, 200, 320},
                                  BoardControls({"btn_prev", "btn_next", "btn_refresh", "btn_close", "btn_register",
                                                 "btn_unregister", "btn_whisper", "btn_invite"},
                                                "text_page"))));
        // Hidden at the start, so that a test can tell whether an answer brought the board up.
        board.SetVisible(false);
        host.windows.partyBBS = &board;
    }
    // An answer with these names (level 10 + row, class 101), on page `page` of `total` entries.
    Packet Answer(std::uint8_t sub, std::uint8_t result, const std::vector<std::string>& names, int page, int total)
    {
        Body b;
        b.U8(sub).U8(result);
        // An answer carries 23 lines however few names are given; the missing ones go out with an
        // empty name. An empty name in the middle of the list works the same way and leaves a gap.
        for (int row = 0; row < 23; ++row) {
            const std::string name = row < int(names.size()) ? names[std::size_t(row)] : "";
            // The level follows the line's place in the packet, gaps included. The class is sent
            // as 16 bits, 0x0165, of which the board is expected to keep the low byte, 0x65 = 101.
            b.Text(name).U8(std::uint8_t(10 + row)).I16(0x0165);
        }
        b.I16(std::int16_t(page)).I16(std::int16_t(total));
        return b.p;
    }
    // Hands the message straight to the board, so neither the mouse nor the board's visibility
    // plays a part; a hidden board can be pressed too.
    void Press(const char* id) { board.ReceiveMessage(board.FindChildButton(id), UIMSG_PRESSED); }
    std::string Cell(int i) { return board.FindChildString(fmt::format("text_{:02}", i))->GetString(); }
    CUIPartyBBS board;
};

// Follows one answer through the board: which lines become entries, how they are laid out in the
// cells, how the pages are counted, and what can then be selected.
TEST_F(PartyBoard, APageAnswerShowsTheBoardWithItsEntriesAndPages)
{
    Packet p = Answer(3, 1, {"Ana", "", "Bo"}, 1, 46);
    board.MsgRecv_PartyBBS(p);
    EXPECT_TRUE(board.IsVisible());
    ASSERT_EQ(board.Entries().size(), 2u); // the empty line is skipped
    EXPECT_EQ(Cell(0), "Ana");
    EXPECT_EQ(Cell(1), "Bo");
    EXPECT_EQ(Cell(23 + 1), "12");
    EXPECT_EQ(board.Entries()[1].classCode, 0x65);
    // Pages count from 0 in the packet and from 1 on the label, so page 1 is shown as 2.
    EXPECT_EQ(board.FindChildString("text_page")->GetString(), "2");
    EXPECT_EQ(board.Selected(), 0);
    // The page count is the total divided by 23 and rounded up: 46 gives 2, one more entry gives
    // 3, and none gives 0. The last of these leaves the board without pages for the check below.
    for (const auto& [total, pages] : std::vector<std::pair<int, int>>{{46, 2}, {47, 3}, {0, 0}}) {
        Packet q = Answer(3, 1, {"Ana"}, 0, total);
        board.MsgRecv_PartyBBS(q);
        EXPECT_EQ(board.PageCount(), pages) << total;
    }
    // With no pages the next-page button asks for nothing.
    Press("btn_next");
    EXPECT_TRUE(Sent().empty());

    // A click on any cell of row 0 selects it; rows without entries cannot be selected.
    board.ReceiveMessage(board.FindChildString("text_47"), UIMSG_STRING_CLICK);
    // Cell 47 is 2 * 23 + 1, so row 1 in the last column, and the list has one entry. The
    // selection therefore stays where it was.
    EXPECT_EQ(board.Selected(), 0);
    board.ReceiveMessage(board.FindChildString("text_05"), UIMSG_STRING_CLICK);
    EXPECT_EQ(board.Selected(), 0);
}

// Two separate locks are tested: a request that still waits for its answer, and the three seconds
// since the last page request. An answer lifts the first but not the second.
TEST_F(PartyBoard, PageRequestsWaitForTheirAnswerAndThreeSeconds)
{
    Packet p = Answer(3, 1, {"Ana"}, 0, 60);
    board.MsgRecv_PartyBBS(p);
    Press("btn_next");
    // The message code, the sub-code 3 for a page, and the page number as 16 bits with the low
    // byte first.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x4F, 0x03, 1, 0}}));
    Packet failed = Answer(3, 0, {}, 0, 0);
    board.MsgRecv_PartyBBS(failed); // result 0: waiting cleared, nothing else
    EXPECT_FALSE(board.Waiting());
    EXPECT_EQ(board.Entries().size(), 1u);
    g_now += 2.0f;
    Press("btn_refresh");
    EXPECT_EQ(Sent().size(), 1u); // too soon, also for another page
    // The request went out at 100, so 102 was too early and 103 is just enough: exactly three
    // seconds pass.
    g_now += 1.0f;
    Press("btn_refresh");
    // The refused answer did not turn the page, so the refresh asks for page 0 again and not for
    // page 1.
    EXPECT_EQ(Sent().back(), (Bytes{0x4F, 0x03, 0, 0}));
    // Waiting blocks the others too; closing resets the timer.
    board.MsgSend_RegisterSelf();
    EXPECT_EQ(Sent().size(), 2u);
    // This answer has to come before the closing; it ends the waiting, so what is left to hold
    // back the next refresh is the timer alone.
    Packet ok = Answer(3, 1, {"Ana"}, 0, 60);
    board.MsgRecv_PartyBBS(ok);
    Press("btn_close");
    EXPECT_FALSE(board.IsVisible());
    Press("btn_refresh");
    // The clock still stands at 103, the moment of the previous request. The refresh goes out
    // because closing cleared the timer.
    EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(PartyBoard, RegisteringShowsTheRangeAndTellsTheServer)
{
    // The expected text is the text's id followed by its arguments, here the lowest and highest
    // level sought. Level 5 gives 0 to 13, level 78 gives 70 to 80.
    EXPECT_EQ(CUIPartyBBS::SeekingText(5), "T6123 0 13");
    EXPECT_EQ(CUIPartyBBS::SeekingText(78), "T6123 70 80");
    board.MsgSend_RegisterSelf();
    board.MsgSend_UnregisterSelf(); // waits for the first answer
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x4F, 0x01}}));
    // The accepted registration does three things at once: it shows the board, sets the player's
    // own flag, and sends a second message with the value 2. Unregistering clears the flag and
    // sends the value 1.
    Packet registered = Answer(1, 1, {"Me"}, 0, 1);
    board.MsgRecv_PartyBBS(registered);
    EXPECT_TRUE(board.IsVisible());
    EXPECT_EQ(own.m_bRecruitParty, 1);
    EXPECT_EQ(Sent().back(), (Bytes{0x29, 0x02, 2, 0}));
    // Hidden before the next answer, to show that the flag and the message do not depend on the
    // board being open, and that the answer does not open it.
    board.SetVisible(false);
    Packet unregistered = Answer(2, 1, {}, 0, 0);
    board.MsgRecv_PartyBBS(unregistered);
    EXPECT_EQ(own.m_bRecruitParty, 0);
    EXPECT_EQ(Sent().back(), (Bytes{0x29, 0x02, 1, 0}));
    EXPECT_FALSE(board.IsVisible());
    EXPECT_EQ(board.Entries().size(), 1u); // a hidden board keeps its list

    // The buttons raise message boxes that carry the question; the box's behaviour value tells
    // which confirmation it is.
    Press("btn_register");
    Press("btn_unregister");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].behaviour, CUIMessageBox::BEHAVIOR_PARTY_BBS_REGISTER);
    EXPECT_EQ(host.boxes[1].text, "T6301");
}

// The first line is selected after an answer, and it is the player's own. It is written ME while
// the player appears as Me elsewhere, so the comparison has to ignore case.
TEST_F(PartyBoard, WhisperAndInviteNeverTheOwnLine)
{
    Packet p = Answer(3, 1, {"ME", "Bo"}, 0, 2);
    board.MsgRecv_PartyBBS(p);
    Press("btn_whisper");
    Press("btn_invite");
    EXPECT_TRUE(host.calls.empty());
    board.ReceiveMessage(board.FindChildString("text_01"), UIMSG_STRING_CLICK);
    Press("btn_whisper");
    // The invitation is still attempted, as the call list shows; the refusal then leads to the
    // message that begins with Bo's name.
    host.inviteAnswer = false;
    Press("btn_invite");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"whisper Bo", "invite Bo"}));
    EXPECT_EQ(player.messages.back(), std::make_pair(std::string("BoT3412"), 0xFFFFFF00u));
}

// --- the trade board ---

struct TradeBoard : BoardKit {
    void SetUp() override
    {
        BoardKit::SetUp();
        board.Init(&manager);
        std::vector<widgets::Widget> controls =
            BoardControls({"btn_page_up", "btn_page_down", "btn_refresh", "btn_exit", "btn_add", "btn_delete",
                           "btn_whisper", "btn_sale"},
                          "string_page");
        // These names are looked up exactly as written, including the space in two of them.
        for (const char* id : {"img_sell gold", "img_buy gold", "img_sell", "img_buy"})
            controls.push_back({4, id, {0, 0, 10, 10}});
        ASSERT_TRUE(widgets::LoadWidgetTree(board, npc_test::Tree("trade", {0, 0, 200, 320}, controls)));
        board.SetVisible(false);
        // The message box and the memo belong to the board, but they load their own layouts, since
        // the board's tree does not contain their controls.
        ASSERT_TRUE(widgets::LoadWidgetTree(board.MessageBox(), npc_test::Tree("box", {0, 0, 100, 60},
                                                                               {{6, "Text_Message", {0, 0, 100, 20}, 0, "face"},
                                                                                {1, "Btn_Yes", {0, 30, 20, 50}},
                                                                                {1, "Btn_No", {30, 30, 50, 50}}})));
        ASSERT_TRUE(widgets::LoadWidgetTree(board.Explanation(),
                                            npc_test::Tree("memo", {0, 0, 100, 60},
                                                           {{6, "Text_Title", {0, 0, 100, 40}, 0, "face"},
                                                            {1, "btn_pageup", {0, 40, 20, 60}},
                                                            {1, "btn_pagedown", {30, 40, 50, 60}},
                                                            {1, "btn_close", {60, 40, 80, 60}}})));
        board.Explanation().SetVisible(false);
        // The editor is a window of its own. The board reaches it through host.windows, so the
        // pointer has to be set before a registration is confirmed.
        editor.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(editor, npc_test::Tree("edit", {0, 0, 100, 100},
                                                                   {{8, "edit_name", {0, 0, 100, 20}, 0, "face"},
                                                                    {8, "edit_price", {0, 20, 100, 40}, 0, "face"},
                                                                    {8, "edit_memo", {0, 40, 100, 60}, 0, "face"},
                                                                    {1, "btn_Ok", {0, 70, 20, 90}},
                                                                    {1, "btn_Cancel", {30, 70, 50, 90}}})));
        editor.SetVisible(false);
        host.windows.tradeBBSEdit = &editor;
    }
    // One line of the board. The poster and the number are different things: the number names the
    // entry in delete and trade requests, while the poster is the one handed on when a trade
    // starts.
    struct Row {
        std::int16_t poster;
        std::string name, title, memo;
        std::int32_t price;
        std::int16_t number;
    };
    Packet Answer(std::uint8_t sub, std::uint8_t kind, const std::vector<Row>& rows, int page, int total)
    {
        Body b;
        b.U8(sub).U8(kind).U8(1);
        for (int r = 0; r < 23; ++r) {
            // Unused lines are sent with poster -1 and empty texts, and the board makes no entries
            // of them.
            const Row row = r < int(rows.size()) ? rows[std::size_t(r)] : Row{-1, "", "", "", 0, 0};
            b.I16(row.poster).Text(row.name).Text(row.title).Text(row.memo).I32(row.price).I16(row.number);
        }
        b.I16(std::int16_t(page)).I16(std::int16_t(total));
        return b.p;
    }
    // Sends sub-code 4, the answer that opens the board, on page 0. The kind is the side: 2 for
    // selling and 1 for buying, the same values that the side choice sends.
    void Open(const std::vector<Row>& rows, int total = 3, std::uint8_t kind = 2)
    {
        Packet p = Answer(4, kind, rows, 0, total);
        board.MsgRecv_TradeBBS(p);
    }
    void Press(const char* id) { board.ReceiveMessage(board.FindChildButton(id), UIMSG_PRESSED); }
    void Yes() { board.MessageBox().ReceiveMessage(board.MessageBox().BtnYes(), UIMSG_PRESSED); }
    std::string Cell(int i) { return board.FindChildString(fmt::format("text_{:02}", i))->GetString(); }
    // The order matters to the tests: the first line, selected on opening, is a stranger's, the
    // second is the player's own, and the third is another stranger's.
    const std::vector<Row> rows = {{5, "Ana", "Sword", "sharp", 1200, 40}, {6, "Me", "Shield", "round", 300, 41},
                                   {7, "Bo", "Bow", "long", 50, 42}};
    CUITradeSellBBS board;
    CUITradeBBSEditDlg editor;
};

TEST_F(TradeBoard, TheOpenAnswerShowsTheSideAndItsFirstPage)
{
    Open(rows, 3, 1);
    EXPECT_TRUE(board.IsVisible());
    EXPECT_EQ(board.Kind(), 1);
    EXPECT_TRUE(board.FindChildImage("img_buy")->IsVisible());
    EXPECT_FALSE(board.FindChildImage("img_sell gold")->IsVisible());
    EXPECT_EQ(Cell(0), "Ana");
    // The columns start at cells 0, 23 and 46: name, title and price. The price is followed by a
    // unit text.
    EXPECT_EQ(Cell(23), "Sword");
    EXPECT_EQ(Cell(46), "1200 T4533");
    EXPECT_EQ(board.Selected(), 0);
    // Clicking the price cell of row 2 selects row 2.
    board.ReceiveMessage(board.FindChildString("text_48"), UIMSG_STRING_CLICK);
    EXPECT_EQ(board.Selected(), 2);

    // An empty answer also has to wipe what the earlier one left: the cells are cleared and the
    // selection becomes -1, so the buttons below have no entry to work on.
    Open({}, 0);
    EXPECT_TRUE(board.Entries().empty());
    EXPECT_EQ(board.Selected(), -1);
    EXPECT_EQ(Cell(0), "");
    Press("btn_whisper");
    Press("btn_sale");
    Press("btn_delete");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(board.MessageBox().IsVisible());
}

TEST_F(TradeBoard, PagingRefreshAndWaiting)
{
    Open(rows, 47);
    // 47 entries at 23 to a page fill two pages and start a third.
    EXPECT_EQ(board.PageCount(), 3);
    Press("btn_page_up");
    EXPECT_TRUE(Sent().empty());
    Press("btn_page_down");
    Press("btn_page_down"); // waits for the answer
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x03, 2, 1, 0}}));
    // Page 2 is the last of three, counted from 0, so the next page-down asks for nothing.
    Packet last = Answer(3, 2, rows, 2, 47);
    board.MsgRecv_TradeBBS(last);
    Press("btn_page_down");
    EXPECT_EQ(Sent().size(), 1u);
    // Of the two refreshes, one second apart, a single one reaches the server. An answer came in
    // before each, so it is the interval and not the waiting that holds the other back.
    Press("btn_refresh");
    g_now += 1.0f;
    Packet again = Answer(3, 2, rows, 2, 47);
    board.MsgRecv_TradeBBS(again);
    Press("btn_refresh");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x03, 2, 1, 0}, {0x50, 0x03, 2, 2, 0}}));
}

TEST_F(TradeBoard, DeleteOnlyOwnEntriesUnlessGameMaster)
{
    Open(rows);
    Press("btn_delete"); // Ana's
    EXPECT_TRUE(Sent().empty());
    board.ReceiveMessage(board.FindChildString("text_01"), UIMSG_STRING_CLICK);
    Press("btn_delete");
    // The side, then the entry's number 41 in 16 bits, not its row on the page.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x02, 2, 41, 0}}));
    Packet refused;
    // A refusal is four bytes: sub-code, side, result 0 and a reason code. It also ends the
    // waiting, so the next delete can go out.
    for (std::uint8_t b : {2, 2, 0, 1})
        refused.Append(&b, 1);
    board.MsgRecv_TradeBBS(refused);
    EXPECT_EQ(player.messages.back(), std::make_pair(std::string("T6307"), 0xFFFF0000u));
    // With authority 0 the player counts as game master, and Ana's entry 40, which was refused
    // above, can be deleted.
    own.m_iAuthority = 0;
    board.ReceiveMessage(board.FindChildString("text_00"), UIMSG_STRING_CLICK);
    Press("btn_delete");
    EXPECT_EQ(Sent().back(), (Bytes{0x50, 0x02, 2, 40, 0}));
}

// The request goes out after Yes in the message box, and the trade itself starts when the server
// accepts.
TEST_F(TradeBoard, TradingWithAPosterAfterTheConfirmation)
{
    Open(rows);
    board.ReceiveMessage(board.FindChildString("text_01"), UIMSG_STRING_CLICK);
    Press("btn_sale"); // the own entry
    EXPECT_FALSE(board.MessageBox().IsVisible());
    board.ReceiveMessage(board.FindChildString("text_02"), UIMSG_STRING_CLICK);
    Press("btn_sale");
    EXPECT_EQ(board.MessageBox().TextMessage()->GetString(), "T6303 5000");
    Yes();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x05, 2, 42, 0}}));
    Packet accepted;
    for (std::uint8_t b : {5, 2, 1})
        accepted.Append(&b, 1);
    board.MsgRecv_TradeBBS(accepted);
    // The answer has three bytes and names nobody, so Bo and poster 7 come from the entry that is
    // still selected.
    EXPECT_EQ(host.calls, std::vector<std::string>{"board trade Bo 7"});
    EXPECT_FALSE(board.IsVisible());
}

TEST_F(TradeBoard, RegisteringGoesThroughTheConfirmationAndTheEditor)
{
    Open(rows);
    Press("btn_add");
    EXPECT_EQ(board.MessageBox().TextMessage()->GetString(), "T6302 1000");
    Yes();
    ASSERT_TRUE(editor.IsVisible());
    EXPECT_TRUE(editor.FindChildEdit("edit_name")->HasFocus());
    // Key 15 moves the focus from name to price to memo and then around to the name again.
    editor.HandleKeyDown(15);
    EXPECT_TRUE(editor.FindChildEdit("edit_price")->HasFocus());
    editor.HandleKeyDown(15);
    editor.HandleKeyDown(15);
    EXPECT_TRUE(editor.FindChildEdit("edit_name")->HasFocus());
    editor.FindChildEdit("edit_name")->SetString("Axe");
    editor.FindChildEdit("edit_memo")->SetString("m");
    EXPECT_TRUE(editor.HandleKeyDown(UIKEY_RETURN)); // the price field is empty: price 0
    EXPECT_FALSE(editor.IsVisible());
    // The fields travel in the order name, memo, price, not in the order of the focus. Texts have
    // a 16-bit length before them: 3 and Axe, 1 and m; the last four bytes are the price 0.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x01, 2, 3, 0, 'A', 'x', 'e', 1, 0, 'm', 0, 0, 0, 0}}));
    // The fields are emptied after sending, so the next entry starts blank.
    EXPECT_EQ(editor.FindChildEdit("edit_name")->GetString(), "");

    // Registering refusals by code.
    for (const auto& [code, text] : std::vector<std::pair<std::uint8_t, std::string>>{{1, "T6305"}, {2, "T6306"}, {3, "T6308"}, {9, ""}}) {
        Packet refused;
        for (std::uint8_t b : {std::uint8_t(1), std::uint8_t(2), std::uint8_t(0), code})
            refused.Append(&b, 1);
        board.MsgRecv_TradeBBS(refused);
        // An unknown code such as 9 still adds a message, with an empty text; otherwise the last
        // one here would be that of code 3.
        EXPECT_EQ(player.messages.back().first, text);
    }
    EXPECT_EQ(editor.Price(), 0);
    editor.SetVisible(true);
    // The leading digits count and the rest is dropped, so 12ab is 12, and an empty field is 0.
    editor.FindChildEdit("edit_price")->SetString("12ab");
    EXPECT_EQ(editor.Price(), 12);
}

// The memo walks through the entries already loaded and stops at both ends; it asks the server for
// no further page.
TEST_F(TradeBoard, TheMemoPagesWithinThePage)
{
    Open(rows);
    board.ReceiveMessage(board.FindChildString("text_00"), UIMSG_STRING_DBLCLICK);
    CUITradeExplanation& memo = board.Explanation();
    EXPECT_TRUE(memo.IsVisible());
    EXPECT_EQ(memo.FindChildString("Text_Title")->GetString(), "sharp");
    EXPECT_TRUE(memo.HandleKeyDown(201)); // first entry: nothing before
    EXPECT_EQ(memo.Index(), 0);
    memo.HandleKeyDown(209);
    // The button and the key 209 do the same step: from 0 to 1 by key, to 2 by button, and the
    // last key press stays at 2.
    memo.ReceiveMessage(memo.FindChildButton("btn_pagedown"), UIMSG_PRESSED);
    memo.HandleKeyDown(209); // last entry of the page
    EXPECT_EQ(memo.Index(), 2);
    // Paging in the memo moves the board's selection too, so the board's buttons then act on the
    // entry being read.
    EXPECT_EQ(board.Selected(), 2);
    EXPECT_EQ(memo.Text(), "long");
    EXPECT_TRUE(memo.HandleKeyDown(UIKEY_ESCAPE));
    EXPECT_FALSE(memo.IsVisible());
    EXPECT_TRUE(board.IsVisible());
    // With the memo closed, a further key is reported as not handled.
    EXPECT_FALSE(memo.HandleKeyDown(0x39));
}

TEST_F(TradeBoard, TheSideChoiceAsksToOpenASide)
{
    CUITradeBBSSelector selector;
    selector.Init(&manager);
    ASSERT_TRUE(widgets::LoadWidgetTree(selector, npc_test::Tree("side", {0, 0, 100, 40},
                                                                 {{1, "btn_sell", {0, 0, 20, 20}},
                                                                  {1, "btn_buy", {30, 0, 50, 20}},
                                                                  {1, "btn_cancel", {60, 0, 80, 20}}})));
    // Three presses, two requests: cancel closes the window like the others but sends nothing.
    for (const char* id : {"btn_sell", "btn_buy", "btn_cancel"}) {
        selector.SetVisible(true);
        selector.ReceiveMessage(selector.FindChildButton(id), UIMSG_PRESSED);
        EXPECT_FALSE(selector.IsVisible()) << id;
    }
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x50, 0x04, 0x02}, {0x50, 0x04, 0x01}}));
}

// --- answers cut short, from the test server's builders ---

Packet AfterOpcode(const testserver::Bytes& payload)
{
    // The receiving methods start at the sub-code, as the Answer helpers build it, while the test
    // server's payloads begin with the message code. Reading one byte moves past it.
    Packet p(payload.data(), payload.size());
    p.ReadUInt8();
    return p;
}

TEST_F(PartyBoard, APageCutShortKeepsTheLinesItHoldsWhole)
{
    Packet p = AfterOpcode(testserver::boards::PartyBoard(3, 1, {{"Ana", 12, 101}, {"Bo", 13, 102}, {"Cy", 14, 103}}, 0, 3, 2));
    board.MsgRecv_PartyBBS(p);
    ASSERT_EQ(board.Entries().size(), 2u);
    EXPECT_EQ(board.Entries()[1].name, "Bo");
    EXPECT_EQ(board.Page(), 0);
    // The page number and the total stand at the end, after the lines, and are cut off here. The
    // count therefore stays 0, where a total of 3 would have given one page.
    EXPECT_EQ(board.PageCount(), 0);
    // A line whose name runs past the end is not kept.
    testserver::Bytes cut = testserver::boards::PartyBoard(3, 1, {{"Ana", 12, 101}, {"Bo", 13, 102}}, 0, 2);
    // Three bytes come before the lines: message code, sub-code and result. Ana's line takes 2 + 3
    // + 1 + 2 = 8, and the next 2 + 1 are the length of Bo's name and its first letter.
    cut.resize(3 + 8 + 2 + 1); // the first line whole, the second cut in its name
    Packet q = AfterOpcode(cut);
    board.MsgRecv_PartyBBS(q);
    // The new answer replaces the two entries of the earlier one rather than adding to them.
    ASSERT_EQ(board.Entries().size(), 1u);
}

TEST_F(TradeBoard, APageCutShortKeepsTheRowsItHoldsWhole)
{
    testserver::Bytes cut = testserver::boards::TradeBoardPage(4, 2, {{5, "Ana", "Sword", "sharp", 1200, 40}, {6, "Bo", "Bow", "long", 5, 41}}, 0, 2);
    // Four bytes come first, one more than on the party board because of the side. Ana's row takes
    // 2 + 5 + 7 + 7 + 4 + 2 = 27: poster, three texts with their lengths, price and number. Then
    // follow Bo's poster, his name's length and one letter.
    cut.resize(4 + 27 + 2 + 2 + 1); // the first row whole, the second cut in its name
    Packet p = AfterOpcode(cut);
    board.MsgRecv_TradeBBS(p);
    ASSERT_EQ(board.Entries().size(), 1u);
    EXPECT_EQ(board.Entries()[0].memo, "sharp");
    // A shortened page still selects its first entry, as a whole one does.
    EXPECT_EQ(board.Selected(), 0);
}

} // namespace
