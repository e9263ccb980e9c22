// The clan bank: its replies with their results, skipped slots and short packets, the requests and their
// 400 ms gap on a wrapping tick, the button under the character window's clan page, dragging, and what a
// frame draws: counter, cells, tips and names.
#include "R4Base/log/Clock.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIVarious.h"
#include "client/clan/CUIClanBank.h"
#include "client/items/CUIInventory.h"
#include "client/net/Packet.h"
#include "client/ui/CUIManager.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/ItemRows.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"
#include "tools/testserver/WindowStorePackets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testserver::Bytes;
using namespace testserver::play;
using namespace item_rows;

// The time the bank sees. It moves only when a test adds to it, so the gaps between requests are
// exact.
std::uint32_t g_tick = 0;
std::uint32_t ManualTick() { return g_tick; }

// Sets the bank up beside a character window open on its clan page and an inventory with three
// kinds of entry: a stack, a unique item and one without an extension row. The hosts record the
// packets sent and the windows toggled.
struct ClanBank : ::testing::Test {
    void SetUp() override
    {
        SetTickMillisecondsSource(&ManualTick);
        // Starting at 0xFFFFFF05, a step of 400 ms lands on 149. The gap only comes out right when
        // it is taken as an unsigned difference: 149 less the start is 400 again, while comparing
        // the two values directly would see time run backwards.
        g_tick = 0xFFFFFFFFu - 250; // the tick wraps during the tests
        UIManager = &manager;
        various.Init(&manager);
        ASSERT_TRUE(widgets::LoadWidgetTree(various, widgets::WidgetTree("various", {0, 80, 300, 480},
                                                                         {{1, "btn_clan", {0, 80, 10, 90}},
                                                                          {1, "Btn_State", {10, 80, 20, 90}},
                                                                          {1, "Btn_Quest", {20, 80, 30, 90}},
                                                                          {1, "Btn_Friends", {30, 80, 40, 90}},
                                                                          {1, "Btn_Close", {290, 80, 300, 90}}})));
        // The bank's button exists only while the character window is visible on this page.
        various.SelectTab(various.ClanTab());
        various.SetVisibleQuiet(true);
        host.windows.various = &various;
        host.windows.inventory = &inventory;
        inventory.bag[0] = items.Entry(kArrows + kPlain, 25);
        inventory.bag[0]->iconFile = "UI\\arrows.dxt";
        inventory.bag[3] = items.Entry(kRelic + kUnique);
        inventory.bag[5] = items.Entry(kArrows + 999); // no extension row: cannot be put in
        bank.InitWindow(&manager);
        players.sent.clear(); // the clan page asks for its members when shown
    }
    void TearDown() override
    {
        // The fixture owns the entries it put into the bag and frees them before the item tables
        // go.
        for (ItemSlot*& e : inventory.bag)
            FreeEntry(e);
        SetTickMillisecondsSource(nullptr);
        UIManager = nullptr;
    }
    void Recv(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt16(); // the clan opcode and the sub-opcode
        bank.MsgRecv_ClanBank(p);
    }
    void Frame()
    {
        recorder.NewFrame();
        bank.Render();
    }
    std::uint32_t Click(UIPoint p) { return recorder.Click(bank, p); }
    // The control ids used below: 1 is the button that opens and closes the bank, 2 closes it, 3
    // refreshes, 100 plus the index is a bag cell and 200 plus the index a bank slot. A control
    // that is not there gives -100,-100, so a click on it hits nothing.
    UIPoint Centre(int id) { return recorder.Centre(bank, id); }
    void Open()
    {
        Click(Centre(1));
        ASSERT_TRUE(bank.IsOpen());
    }

    CodeDrawnRecorder recorder;
    ItemTables items;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIVarious various;
    CUIInventory inventory;
    CUIClanBank bank;
};

TEST_F(ClanBank, RepliesReplaceTheSlotsExceptForAMemberWithoutAClan)
{
    // Valid slots run from 0 to 95. Entry 95 is the last one accepted; 96 and 200 are skipped
    // without spoiling the entries before them.
    Recv(ClanBankReply(1, 1, true, {{0, kArrows, 5, 40}, {95, kRelic + kUnique, 7, 1}, {96, kArrows, 0, 1}, {200, kArrows, 0, 1}}));
    EXPECT_TRUE(bank.Loaded());
    EXPECT_TRUE(bank.MayTake());
    EXPECT_EQ(bank.Slots()[0].itemId, kArrows);
    EXPECT_EQ(bank.Slots()[0].durability, 5);
    EXPECT_EQ(bank.Slots()[0].count, 40);
    EXPECT_EQ(bank.Slots()[95].itemId, kRelic + kUnique);
    EXPECT_EQ(bank.Status(), "");

    // The text for success depends on the action, and a plain list (action 1) leaves the status
    // empty. A refusal is told by its result, and one without a text of its own, here 9, gets the
    // general message.
    const struct {
        std::uint8_t action, result;
        const char* text;
        std::uint32_t colour;
    } results[] = {
        {2, 1, "Put into the clan bank.", 0xFF4CE070},
        {3, 1, "Taken from the clan bank.", 0xFF4CE070},
        {1, 1, "", 0xFF4CE070},
        {3, 3, "Only the clan leader and the assistants can take items out.", 0xFFE8553F},
        {2, 4, "The clan bank is full.", 0xFFE8553F},
        {3, 5, "Your inventory is full.", 0xFFE8553F},
        {2, 6, "This item can not be put into the clan bank.", 0xFFE8553F},
        {2, 9, "That did not work, try again.", 0xFFE8553F},
    };
    for (const auto& r : results) {
        // Each reply carries the full list, even a refusal. Only slot 4 is filled here, so slot 0
        // has to be empty afterwards.
        Recv(ClanBankReply(r.action, r.result, true, {{4, kArrows, 1, 2}}));
        EXPECT_EQ(bank.Status(), r.text);
        EXPECT_EQ(bank.StatusColor(), r.colour) << r.text;
        EXPECT_EQ(bank.Slots()[4].itemId, kArrows) << r.text;
        EXPECT_EQ(bank.Slots()[0].itemId, 0u) << "replaced: " << r.text;
    }

    // Result 2: the slots and the loaded flag stay, the right changes.
    Recv(ClanBankReply(1, 2, false, {{7, kArrows, 1, 1}}));
    EXPECT_EQ(bank.Status(), "You are not in a clan.");
    EXPECT_FALSE(bank.MayTake());
    EXPECT_EQ(bank.Slots()[4].itemId, kArrows);
    EXPECT_EQ(bank.Slots()[7].itemId, 0u);

    // A count past the entries stops at the end; a cut entry is not read as zeros into slot 0.
    Bytes cut = ClanBankReply(1, 1, true, {{9, kArrows, 1, 3}, {10, kArrows, 1, 4}}, 30);
    cut.resize(cut.size() - 4);
    Recv(cut);
    EXPECT_EQ(bank.Slots()[9].count, 3);
    EXPECT_EQ(bank.Slots()[10].itemId, 0u);
    EXPECT_EQ(bank.Slots()[0].itemId, 0u);
    EXPECT_EQ(bank.Slots()[4].itemId, 0u);

    Recv(ClanBankReply(1, 1, true, {}));
    for (const ClanBankSlot& s : bank.Slots())
        EXPECT_EQ(s.itemId, 0u);
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("CLAN BANK  0/96"));
}

// Put and take share one gap of 400 ms after the last request, while opening and refreshing are
// sent at once. A click inside the gap is dropped, not kept for later.
TEST_F(ClanBank, RequestsAndTheirGapAcrossTheTicksWrap)
{
    EXPECT_FALSE(bank.IsOpen());
    Open();
    EXPECT_EQ(bank.Status(), "Loading the clan bank...");
    EXPECT_EQ(players.sent, std::vector<Bytes>{ClanBankOpen()});
    Frame();
    EXPECT_TRUE(recorder.Drew("...")) << "the tip before the first list";
    Recv(ClanBankReply(1, 1, true, {{2, kRelic + kUnique, 1, 1}, {3, kArrows, 1, 9}}));
    Click(Centre(3));
    EXPECT_EQ(players.sent.size(), 2u) << "Refresh is never held back";
    EXPECT_EQ(players.sent.back(), ClanBankOpen());

    // Exactly 400 ms after the refresh, which is enough: the limit itself already counts as
    // passed.
    g_tick += 400; // past the wrap
    Click(Centre(202));
    EXPECT_EQ(players.sent.back(), ClanBankTake(2, kRelic + kUnique));
    EXPECT_EQ(bank.Status(), "Taking it from the clan bank...");
    const UIPoint take = Centre(203);
    g_tick += 300;
    Click(take);
    EXPECT_EQ(players.sent.size(), 3u) << "300 ms after the last request: dropped";
    // 500 ms after the last request that was sent, but only 200 ms after the dropped click. The
    // take goes out, so a dropped click does not start the gap anew.
    g_tick += 200;
    Click(take);
    EXPECT_EQ(players.sent.size(), 4u);
    EXPECT_EQ(players.sent.back(), ClanBankTake(3, kArrows));

    g_tick += 400;
    // A put names the bag index and the item id, a take the bank slot and the item id.
    Click(Centre(100));
    EXPECT_EQ(players.sent.back(), ClanBankPut(0, kArrows + kPlain));
    EXPECT_EQ(bank.Status(), "Putting it into the clan bank...");
    g_tick += 400;
    Click(Centre(105));
    // The count stays at five: open, refresh, two takes and one put.
    EXPECT_EQ(players.sent.size(), 5u) << "an entry without its extension row is not put in";
    EXPECT_EQ(Centre(101), (UIPoint{-100, -100})) << "an empty cell has no control";
    EXPECT_EQ(Centre(200), (UIPoint{-100, -100}));

    // The same item without the right to take it. The click is refused locally with the text the
    // server's result 3 would give, and no packet goes out.
    Recv(ClanBankReply(1, 1, false, {{2, kRelic + kUnique, 1, 1}}));
    g_tick += 400;
    Click(Centre(202));
    EXPECT_EQ(players.sent.size(), 5u);
    EXPECT_EQ(bank.Status(), "Only the clan leader and the assistants can take items out.");
    EXPECT_EQ(bank.StatusColor(), 0xFFE8553Fu);
    Frame();
    EXPECT_TRUE(recorder.Drew("Members put items in - the leader and assistants take them out"));

    Click(Centre(2));
    EXPECT_FALSE(bank.IsOpen());
    players.sent.clear();
    Open();
    EXPECT_EQ(players.sent, std::vector<Bytes>{ClanBankOpen()}) << "reopening asks again";
    Click(Centre(1));
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_EQ(players.sent.size(), 1u) << "closing sends nothing";
}

TEST_F(ClanBank, TheButtonFollowsTheCharacterWindowsClanPage)
{
    Frame();
    // The button is centred under the character window, 4 pixels below it: the middle of 0 to 300
    // is 150, and a width of 120 gives 90 to 210. The top is 480 + 4, and the height is 24.
    EXPECT_EQ(bank.LauncherRect(), (UIRect{90, 484, 210, 508}));
    EXPECT_TRUE(recorder.Drew("Clan Bank"));
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("Close Clan Bank"));
    // Leaving the clan page takes away the button but not the open bank.
    various.SelectTab(various.StateTab());
    Frame();
    EXPECT_EQ(bank.LauncherRect(), UIRect{});
    EXPECT_TRUE(bank.IsOpen());
    EXPECT_TRUE(recorder.Drew("CLAN BANK"));
    // The point lies where the button was and left of the bank window, which starts at x 127. A
    // result of 0 leaves the click to others.
    EXPECT_EQ(bank.HandleMouse(MOUSE_LBCLICK, {100, 490}, {}), 0u) << "no button, no window there";
    various.SetVisibleQuiet(false);
    Frame();
    EXPECT_TRUE(bank.IsOpen()) << "closing the character window leaves the bank open";
}

TEST_F(ClanBank, CellsTipsNamesAndIcons)
{
    Recv(ClanBankReply(1, 1, true, {{0, kArrows + kPlain, 1, 40}, {13, kRelic + kUnique, 1, 1}, {14, kRelic + kUnique, 1, 1}}));
    Open();
    Frame();
    EXPECT_TRUE(recorder.Drew("CLAN BANK  3/96"));
    EXPECT_TRUE(recorder.Drew("Leader / assistant: click an item to take it"));
    const auto count = recorder.Text("40");
    ASSERT_TRUE(count);
    const int x = bank.WindowPos().x, y = bank.WindowPos().y;
    // The count sits in the cell's lower right corner: the cell starts at 300 and is 34 wide, less
    // a margin of 2 and the 12 pixels of the two digits. Vertically it is a margin of 1 and a text
    // height of 10.
    EXPECT_EQ(int(count->x), x + 300 + 34 - 2 - 12);
    EXPECT_EQ(int(count->y), y + 62 + 34 - 1 - 10);
    EXPECT_TRUE(recorder.Drew("25")) << "the bag entry's count";
    // The icons are kept by item id, so the bag and the three bank slots together need two: slots
    // 13 and 14 share one.
    EXPECT_EQ(bank.CachedIconCount(), 2u) << "one icon per item id";

    // The bank has 12 cells to a row, so slot 13 is the second cell of the second row. Cells are
    // 34 wide with a gap of 4, hence the step of 38; the 5 more lands inside the cell.
    const UIPoint cell{x + 300 + 38 + 5, y + 62 + 38 + 5}; // bank slot 13
    // No button is pressed, so this only moves the pointer. The tip belongs to the cell under it
    // and is drawn with the next frame.
    bank.HandleMouse(0, cell, cell);
    Frame();
    EXPECT_TRUE(recorder.Drew("the unique one"));
    EXPECT_TRUE(recorder.HasQuad(x + 300 + 38, y + 62 + 38, 34, 34, 0xFFD9B25A, 0xFFD9B25A)) << "the gold frame";
    const UIPoint arrows{x + 305, y + 67};
    bank.HandleMouse(0, arrows, arrows);
    Frame();
    EXPECT_TRUE(recorder.Drew("arrows  x40"));

    // Only a unique item takes the name from its extension row. Others use the basic name even
    // when that row is missing, and an unknown id is shown as its number.
    EXPECT_EQ(CUIClanBank::GetItemName(kRelic + kUnique), "the unique one");
    EXPECT_EQ(CUIClanBank::GetItemName(kRelic + kMagic), "relic") << "not unique: the basic name";
    EXPECT_EQ(CUIClanBank::GetItemName(kArrows + 999), "arrows");
    EXPECT_EQ(CUIClanBank::GetItemName(555000001), "Item 555000001");
    EXPECT_TRUE(bank.GetIconFileName(kArrows + 999).empty());
}

TEST_F(ClanBank, DraggingKeepsTheWindowOnTheScreen)
{
    EXPECT_EQ(bank.WindowPos(), (UIPoint{(1024 - 770) / 2, 90})) << "placed by its set-up";
    CUIClanBank attached;
    attached.Init(&manager);
    EXPECT_EQ(attached.WindowPos(), (UIPoint{(1024 - 770) / 2, 90})) << "attaching alone places it too";
    Open();
    Frame();
    const UIPoint title{bank.WindowRect().left + 100, bank.WindowRect().top + 10};
    // The press on the title starts the drag, and further calls with the button held move the
    // window. Its position is kept between 0 and the screen size less the window size, here 254
    // and 356, however far the pointer goes.
    bank.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, title, title);
    bank.HandleMouse(MOUSE_LBDOWN, {5000, 5000}, title);
    EXPECT_EQ(bank.WindowPos(), (UIPoint{1024 - 770, 768 - 412}));
    bank.HandleMouse(MOUSE_LBDOWN, {-50, -50}, title);
    EXPECT_EQ(bank.WindowPos(), (UIPoint{0, 0}));
    // A call with the button up ends the drag.
    bank.HandleMouse(0, {0, 0}, {});
}

TEST(ClanBankNarrow, OnAScreenNarrowerThanTheWindowItStaysAtTheLeft)
{
    // The screen size has to be in place before InitWindow, which places the window by it.
    CodeDrawnRecorder recorder(700, 600);
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIClanBank bank;
    bank.InitWindow(&manager);
    // Centring 770 pixels on 700 would give -35, so the window is put at 0.
    EXPECT_EQ(bank.WindowPos(), (UIPoint{0, 90}));
    bank.ToggleOpen();
    EXPECT_EQ(players.sent, std::vector<Bytes>{ClanBankOpen()});
    bank.Render();
    const UIPoint title{100, 100};
    bank.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, title, title);
    bank.HandleMouse(MOUSE_LBDOWN, {400, 5000}, title);
    // Across, the largest position would be 700 - 770 = -70, below the smallest one; the left edge
    // wins and x stays 0 although the pointer moved 300 to the right. Down, the usual limit holds:
    // 600 - 412 = 188.
    EXPECT_EQ(bank.WindowPos(), (UIPoint{0, 600 - 412}));
    bank.HandleMouse(0, {400, 5000}, title);
}

} // namespace
