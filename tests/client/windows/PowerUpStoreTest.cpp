// The power-up store: the amount format, the list and the replies read to the packet's end, the layout's
// web area, the grid's columns, rows and scrolling, categories, the purchase with its confirmation and
// local refusal, Escape, and the tooltip at the screen's edge.
#include "R4Base/ui/CR4UIButton.h"
#include "client/items/CUIPowerUpStore.h"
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

// The tests hand the store packets built by the test server's helpers, click the hit rectangles
// its drawing registers, and compare the drawn texts, the store's own state and what the player
// host recorded. Hit ids carry the meaning: 10 and up are category tabs, 30 and 31 scroll up and
// down, 32 and 33 answer the confirmation, 1000 plus an index is a buy button and 3000 plus an
// index a card. A list has to arrive before cards exist to click. Busy links the purchase tests:
// it is set when a request goes out, cleared by the reply, and blocks a new confirmation in
// between.
TEST(PowerUpAmounts, GroupsOfThreeUpToTheLargestAmount)
{
    // The values sit where grouping can go wrong: 999 and 1000 on either side of the first comma,
    // 100000 with a full leading group and no comma before it, and the largest 32-bit unsigned
    // amount, which would turn negative in a signed int.
    const std::pair<std::uint32_t, const char*> amounts[] = {{0, "0 WR"},          {999, "999 WR"},
                                                             {1000, "1,000 WR"},   {1234567, "1,234,567 WR"},
                                                             {100000, "100,000 WR"}, {4294967295u, "4,294,967,295 WR"}};
    for (const auto& [value, text] : amounts)
        EXPECT_EQ(FormatPremiumAmount(value), text) << value;
}

// Each test gets a fresh store that is visible but has received no list. Tests change its public
// Busy flag directly to stand in for a request or a reply.
struct PowerUpStore : ::testing::Test {
    // A content area of 830 x 300: 3 columns and 2 rows of cards.
    void SetUp() override
    {
        store.Init(&manager);
        // Without a layout the content area is the window less 20 pixels of width and 40 of
        // height, so 850 x 340 leaves the 830 x 300 named above.
        store.SetRect({0, 0, 850, 340});
        store.SetVisible(true);
    }
    void Recv(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        // The handler expects the packet with its first byte already read, so the byte is consumed
        // here.
        p.ReadUInt8();
        store.MsgRecv_PowerUpStore(p);
    }
    // The recorder forgets the previous frame first, so a text found afterwards was drawn by this
    // frame and a missing one is really gone.
    void Frame()
    {
        recorder.NewFrame();
        store.Render();
    }
    std::uint32_t Click(UIPoint p) { return recorder.Click(store, p); }
    UIPoint Centre(int id)
    {
        // The recorder answers (-100, -100) for an id without a rectangle. The expectation records
        // the failure but does not stop the test, which then clicks outside the window.
        const UIPoint p = recorder.Centre(store, id);
        EXPECT_NE(p, (UIPoint{-100, -100})) << "no hit rectangle " << id;
        return p;
    }
    bool Registered(int id)
    {
        // The hit list belongs to the last drawn frame, so a new one is drawn before asking; this
        // also replaces the texts the recorder held.
        Frame();
        const auto ids = CodeDrawnRecorder::HitIds(store);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Gives n products of one existing item with rising ids and prices: Products(3) has the ids
    // 100, 101 and 102 at 10, 20 and 30.
    static std::vector<PowerUpProductFields> Products(int n, std::uint8_t category = 1)
    {
        std::vector<PowerUpProductFields> v;
        for (int i = 0; i < n; ++i)
            v.push_back({std::int16_t(100 + i), category, 0, kArrows + kPlain, 1, std::uint32_t(10 * (i + 1))});
        return v;
    }

    CodeDrawnRecorder recorder;
    ItemTables items;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    // Declared last, so it is destroyed first, while the manager, the tables and the hosts still
    // exist.
    CUIPowerUpStore store;
};

TEST_F(PowerUpStore, TheListKeepsProductsWithAnItemRowAndStopsAtThePacketsEnd)
{
    Frame();
    EXPECT_TRUE(recorder.Drew("Loading..."));
    items.Basic(kRelic).szCol3 = "An old relic";
    items.Reload();
    // Set by hand so that the list's clearing of it can be seen.
    store.Busy = true;
    // The last argument is the count written into the packet: 5, while only 3 products follow.
    // Reading has to stop after the third, and dropping the one without an item row leaves 2.
    Recv(PowerUpList(5000, {{7, 2, 1, kRelic + kUnique, 3, 700},
                            {8, 1, 0, 555000000, 1, 10}, // no such item: left out
                            {9, 4, 2, kArrows + 999, 1, 20}}, // no extension row: no icon
                     5));
    EXPECT_TRUE(store.Loaded());
    EXPECT_FALSE(store.Busy);
    EXPECT_EQ(store.Balance(), 5000u);
    ASSERT_EQ(store.Products().size(), 2u);
    const PowerUpProduct& relic = store.Products()[0];
    EXPECT_EQ(relic.productId, 7);
    EXPECT_EQ(relic.category, 2);
    EXPECT_EQ(relic.badge, 1);
    EXPECT_EQ(relic.count, 3);
    EXPECT_EQ(relic.price, 700u);
    EXPECT_EQ(relic.name, "relic");
    EXPECT_EQ(relic.description, "An old relic");
    EXPECT_FALSE(relic.iconFile.empty());
    // Index 1 is product 9: the dropped product 8 leaves no gap. A missing extension row costs a
    // product only its icon, not its place in the list.
    EXPECT_TRUE(store.Products()[1].iconFile.empty());
    EXPECT_EQ(store.Status, "Welcome to the Power Up Store!");
    EXPECT_EQ(store.StatusColor, 0xFFD9B25Au);

    Frame();
    EXPECT_FALSE(recorder.Drew("Loading..."));
    EXPECT_TRUE(recorder.Drew("x3"));
    // The two kept products carry the badges 1 and 2, which between them give the labels NEW and
    // HOT.
    EXPECT_TRUE(recorder.Drew("NEW"));
    EXPECT_TRUE(recorder.Drew("HOT"));
    EXPECT_TRUE(recorder.Drew("700 WR"));
    EXPECT_TRUE(recorder.Drew("5,000 WR"));

    Recv(PowerUpList(1, {}, -4));
    EXPECT_TRUE(store.Products().empty()) << "a count of 0 or below: an empty list";
    Frame();
    EXPECT_FALSE(Registered(30)) << "no scroll bar";
    // An empty list still counts as loaded; the loading text is for a store that has had no list
    // at all.
    EXPECT_FALSE(recorder.Drew("Loading..."));
}

TEST_F(PowerUpStore, RepliesOfAPurchaseAndTheBalanceGoToTheStatusAndTheMessageWindow)
{
    Recv(PowerUpList(100, Products(2)));
    // Result 1 names the item, or says "the item" when the id has no row, as with 42. The refusals
    // ignore the item, and 9 shows the general failure text. Success and refusal differ in colour.
    const struct {
        std::uint8_t result;
        std::uint32_t item;
        const char* text;
        std::uint32_t colour;
    } results[] = {
        {1, kArrows, "arrows was put into your inventory.", 0xFF4CE070},
        {1, 42, "the item was put into your inventory.", 0xFF4CE070},
        {2, kArrows, "Not enough Wyrmcoin.", 0xFFE8553F},
        {3, kArrows, "Your inventory is full.", 0xFFE8553F},
        {4, kArrows, "You are carrying too much weight.", 0xFFE8553F},
        {7, kArrows, "You can't shop right now (trading or dead).", 0xFFE8553F},
        {9, kArrows, "The purchase failed. Please try again.", 0xFFE8553F},
    };
    for (const auto& r : results) {
        // Busy is set and the messages are cleared in each round, so each reply has to clear the
        // flag itself and add exactly one line.
        store.Busy = true;
        players.messages.clear();
        Recv(PowerUpResult(r.result, 4294967295u, r.item));
        EXPECT_FALSE(store.Busy);
        EXPECT_EQ(store.Status, r.text);
        EXPECT_EQ(store.StatusColor, r.colour) << r.text;
        ASSERT_EQ(players.messages.size(), 1u);
        EXPECT_EQ(players.messages[0].first, std::string("[PUS] ") + r.text);
        EXPECT_EQ(players.messages[0].second, r.colour);
    }
    // The last reply of the loop was a refusal, so the balance is taken from the reply whatever
    // its result, and it keeps the full unsigned range.
    EXPECT_EQ(store.Balance(), 4294967295u);
    players.messages.clear();
    Recv(PowerUpBalance(1234567));
    EXPECT_EQ(store.Balance(), 1234567u);
    ASSERT_EQ(players.messages.size(), 1u);
    EXPECT_EQ(players.messages[0].first, "[PUS] Wyrmcoin: 1,234,567 WR");
    EXPECT_EQ(players.messages[0].second, 0xFFFFD34Au);
    EXPECT_EQ(store.Status, "The purchase failed. Please try again.") << "a balance notice leaves the status";
    // Recv consumes the first byte, so the handler sees only two; such a packet leaves the balance
    // alone.
    Recv(Bytes{0x6A, 0x09, 1});
    EXPECT_EQ(store.Balance(), 1234567u);
}

TEST_F(PowerUpStore, GridColumnsRowsAndScrolling)
{
    Recv(PowerUpList(1000, Products(7)));
    Frame();
    EXPECT_EQ(store.MaxScrollRow(), 1) << "7 products, 3 columns, 2 rows: 3 rows in all";
    // Card ids follow the index in the list, not the place on screen. Unscrolled, the two rows
    // hold the indexes 0 to 5; after one step they hold 3 to 6, so 3006 appears and 3002 goes.
    EXPECT_TRUE(Registered(3005));
    EXPECT_FALSE(Registered(3006));
    EXPECT_TRUE(store.HandleMouseWheel(-120));
    // The second notch finds the grid at its end: the row stays at 1, yet the wheel is still
    // reported as handled.
    EXPECT_TRUE(store.HandleMouseWheel(-120));
    EXPECT_EQ(store.ScrollRow(), 1);
    EXPECT_TRUE(Registered(3006));
    EXPECT_FALSE(Registered(3002));
    store.HandleMouseWheel(120);
    store.HandleMouseWheel(120);
    EXPECT_EQ(store.ScrollRow(), 0);
    Click(Centre(31));
    EXPECT_EQ(store.ScrollRow(), 1);
    // The buttons stop at the same limit as the wheel.
    Click(Centre(31));
    EXPECT_EQ(store.ScrollRow(), 1);
    Click(Centre(30));
    EXPECT_EQ(store.ScrollRow(), 0);

    // Content narrower than 608 pixels: one column; lower than 276: one row.
    store.SetRect({0, 0, 607 + 20, 275 + 40});
    Frame();
    // One column makes 7 rows with one of them shown, which leaves 6 steps.
    EXPECT_EQ(store.MaxScrollRow(), 6);
    store.SetRect({0, 0, 608 + 20, 276 + 40});
    Frame();
    // 7 products in 2 columns take 4 rows, 2 of them shown, which leaves 2 steps.
    EXPECT_EQ(store.MaxScrollRow(), 2) << "2 columns, 2 rows";
}

TEST_F(PowerUpStore, CategoriesFilterAndResetTheScroll)
{
    std::vector<PowerUpProductFields> products = Products(7, 3);
    products[6].category = 9;
    Recv(PowerUpList(1000, products));
    // Seven products allow one step down, so the tab's reset to row 0 is a visible change.
    store.SetScrollRow(1);
    // A tab's id is 10 plus its category, and 10 itself shows all products.
    Click(Centre(13));
    EXPECT_EQ(store.Category(), 3);
    EXPECT_EQ(store.ScrollRow(), 0);
    EXPECT_EQ(store.GetVisibleProducts().size(), 6u) << "category 9 is only under All Items";
    Frame();
    // The chosen tab is recognised by its text colour.
    EXPECT_EQ(recorder.Text("Potions & Food")->color, 0xFFD9B25Au);
    Click(Centre(10));
    EXPECT_EQ(store.GetVisibleProducts().size(), 7u);
}

TEST_F(PowerUpStore, BuyingGoesThroughTheConfirmationAndIsRefusedLocallyWhenTooDear)
{
    std::vector<PowerUpProductFields> products = Products(2);
    // With a balance of 100 one price is affordable and the other is too high by exactly 1.
    products[0].price = 80;
    products[1].price = 101;
    products[1].productId = -2; // sent back as its low 16 bits
    Recv(PowerUpList(100, products));
    Click(Centre(1001));
    EXPECT_EQ(store.ConfirmIndex, 1);
    Frame();
    EXPECT_TRUE(recorder.Drew("Price: 101 WR"));
    // 100 - 101 is shown as 0; a plain unsigned subtraction would wrap round to more than four
    // thousand million.
    EXPECT_TRUE(recorder.Drew("Balance after: 0 WR"));
    Click(Centre(3000));
    EXPECT_EQ(store.ConfirmIndex, 1) << "a card goes to the base handling; the confirmation stays";
    // Accepting checks the price against the known balance before sending: the confirmation
    // closes, the status tells why, and no packet leaves.
    Click(Centre(32));
    EXPECT_EQ(store.ConfirmIndex, -1);
    EXPECT_EQ(store.Status, "Not enough Wyrmcoin.");
    EXPECT_TRUE(players.sent.empty());

    // While a request is under way no second purchase can be started.
    store.Busy = true;
    Click(Centre(1000));
    EXPECT_EQ(store.ConfirmIndex, -1) << "busy: no confirmation";
    store.Busy = false;
    Click(Centre(1000));
    ASSERT_EQ(store.ConfirmIndex, 0);
    Frame();
    EXPECT_TRUE(recorder.Drew("Balance after: 20 WR"));
    // Cancelling closes the confirmation without sending anything.
    Click(Centre(33));
    EXPECT_EQ(store.ConfirmIndex, -1);
    EXPECT_TRUE(players.sent.empty());
    Click(Centre(1000));
    Click(Centre(32));
    // Comparing the whole vector also shows that the refused and the cancelled attempts sent
    // nothing. The id on the wire is the product's, 100, not its index 0.
    EXPECT_EQ(players.sent, std::vector<Bytes>{PowerUpBuy(100)});
    EXPECT_TRUE(store.Busy);
    EXPECT_EQ(store.Status, "Processing your purchase...");

    store.Busy = false;
    products[0].productId = -2;
    Recv(PowerUpList(100, products));
    Click(Centre(1000));
    Click(Centre(32));
    // -2 as a signed 16-bit id has the bits 0xFFFE, which is what the purchase must carry.
    EXPECT_EQ(players.sent.back(), PowerUpBuy(0xFFFE));
}

TEST_F(PowerUpStore, EscapeClosesTheConfirmationFirstThenTheStore)
{
    Recv(PowerUpList(100, Products(1)));
    Click(Centre(1000));
    ASSERT_EQ(store.ConfirmIndex, 0);
    EXPECT_TRUE(store.HandleMouseWheel(-120)) << "the wheel is taken and ignored";
    EXPECT_FALSE(store.HandleKeyDown(28));
    // Key 1 is Escape here. With a confirmation open it closes only that; the store stays visible
    // and the server is not told.
    EXPECT_TRUE(store.HandleKeyDown(1));
    EXPECT_EQ(store.ConfirmIndex, -1);
    EXPECT_TRUE(store.IsVisible());
    EXPECT_TRUE(players.sent.empty());
    // With nothing left to confirm, Escape hides the store and sends the close packet once.
    EXPECT_TRUE(store.HandleKeyDown(1));
    EXPECT_FALSE(store.IsVisible());
    EXPECT_EQ(players.sent, std::vector<Bytes>{PowerUpClose()});
    store.Close();
    EXPECT_EQ(players.sent.size(), 1u) << "a hidden store sends nothing";
    store.Open();
    EXPECT_TRUE(store.IsVisible());
    // Opening shows the store at once and marks it busy until a list arrives.
    EXPECT_TRUE(store.Busy);
    EXPECT_EQ(players.sent.back(), PowerUpOpen());
}

TEST_F(PowerUpStore, TheLayoutsWebAreaAndCloseButton)
{
    fixtures::UifElement root = fixtures::UifBase("store", {100, 50, 900, 550});
    fixtures::UifElement frame = fixtures::UifBase("frame", {100, 50, 900, 550});
    fixtures::UifElement web = fixtures::UifBase("AREA_WEB", {120, 90, 880, 530});
    web.type = 9;
    // The web area lies inside the frame and not directly under the root, so the search has to go
    // down the tree.
    frame.children.push_back(web);
    fixtures::UifElement close = fixtures::UifBase("btn_close", {860, 55, 890, 80});
    close.type = 1;
    close.style = 0x10000;
    root.children = {frame, close};
    ASSERT_TRUE(widgets::LoadWidgetTree(store, root));
    ASSERT_NE(store.WebArea(), nullptr) << "found below another child";
    // With a web area in the layout the content is exactly its rectangle, without the margins used
    // when there is none.
    EXPECT_EQ(store.ContentRect(), (UIRect{120, 90, 880, 530}));
    Frame();
    EXPECT_EQ(int(recorder.Text("POWER UP STORE")->x), 120 + 14);
    store.Release();
    // Release deletes the child widgets, so a pointer kept to the web area would dangle.
    EXPECT_EQ(store.WebArea(), nullptr);

    ASSERT_TRUE(widgets::LoadWidgetTree(store, root));
    CR4UIBase* button = store.FindChildButton("btn_close");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(store.ReceiveMessage(button, UIMSG_PRESSED));
    EXPECT_FALSE(store.IsVisible());
    EXPECT_EQ(players.sent, std::vector<Bytes>{PowerUpClose()});
}

TEST_F(PowerUpStore, TheTooltipFlipsLeftNearTheRightEdge)
{
    items.Basic(kArrows).szCol3 = "Sharp";
    items.Reload();
    Recv(PowerUpList(100, Products(3)));
    UIPoint card = Centre(3000);
    // An event without button flags only moves the cursor, which is enough to bring up the
    // tooltip.
    store.HandleMouse(0, card, card);
    Frame();
    const auto right = recorder.Text("Sharp");
    ASSERT_TRUE(right);
    // The tooltip starts 16 pixels right of the cursor and its text another 8 further in.
    EXPECT_EQ(int(right->x), card.x + 16 + 8);

    // The window is moved against the right edge of a 1024-pixel screen. With the cursor near 1004
    // the text would start at about 1028, outside the screen, so the tooltip has to go to the
    // left.
    store.SetRect({1024 - 850, 0, 1024, 340});
    card = Centre(3002);
    card.x += 100; // near the card's right edge, 20 pixels from the screen's
    store.HandleMouse(0, card, card);
    Frame();
    const auto left = recorder.Text("Sharp");
    ASSERT_TRUE(left);
    // The recorder counts 6 pixels for each character, and the name, with 6 characters, is wider
    // than "Sharp". From a cursor at 1004 the text then starts at 1004 - 36 - 24 + 8 = 952.
    const int m = 6 * 6; // "arrows" is the wider text
    EXPECT_EQ(int(left->x), card.x - m - 24 + 8);
}

} // namespace
