// The chaotic generator: the marks and the destination in section "ChaoticGenerator" of Option.ini, the
// open notice, the results and the break results with their texts and log, the break request byte for
// byte (counts held to what the bag holds and to 200, marks held so the frame's length holds), the busy
// state and its time-out on a wrapping tick, and the window under the mouse: picking a source, marking
// results, paging.
#include "R4Base/log/Clock.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIInventory.h"
#include "client/net/Packet.h"
#include "client/ui/CUIManager.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/ItemRows.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/ScopedOptionFile.h"
#include "tools/testserver/GeneratorPackets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testserver::Bytes;
using namespace testserver::play;
using namespace item_rows;

constexpr std::uint32_t kGem = 120010000, kFragment = 120011000; // countable sources, plain extension
constexpr std::int16_t kNpc = 10104;

std::uint32_t g_tick = 0;
std::uint32_t ManualTick() { return g_tick; }

struct Generator : ::testing::Test {
    void SetUp() override
    {
        SetTickMillisecondsSource(&ManualTick);
        g_tick = 0xFFFFFFFFu - 1000; // the tick wraps during the tests
        TableCol::ItemName(items.Basic(kGem)) = "gem";
        TableCol::ItemCountKind(items.Basic(kGem)) = 1;
        TableCol::ItemName(items.Basic(kFragment)) = "fragment";
        TableCol::ItemCountKind(items.Basic(kFragment)) = 1;
        items.Reload();
        UIManager = &manager;
        host.windows.inventory = &inventory;
        inventory.bag[2] = items.Entry(kGem + kPlain, 250);
        inventory.bag[9] = items.Entry(kFragment + kPlain, 1);
        inventory.bag[10] = items.Entry(EquipKindItem(0) + kPlain);
        gen.Init(&manager);
        gen.SetRect({0, 0, 1, 1});
        gen.SetVisible(true);
    }
    void TearDown() override
    {
        for (ItemSlot*& e : inventory.bag)
            FreeEntry(e);
        SetTickMillisecondsSource(nullptr);
        UIManager = nullptr;
    }
    fs::path File() const { return options.File(); }
    std::string Written(const char* key) const { return options.Written(key); }
    void Recv(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt8(); // the opcode
        const std::uint8_t sub = p.ReadUInt8();
        gen.MsgRecv_ChaoticGenerator(sub, p);
    }
    std::uint32_t Click(int id) { return recorder.Click(gen, recorder.Centre(gen, id)); }
    void Frame()
    {
        recorder.NewFrame();
        gen.Render();
    }
    // Opens at the NPC taking the gem and the fragment, and picks the gem (bag entry 2).
    void OpenWithGem()
    {
        Recv(GeneratorOpen(kNpc, {kGem, kFragment}));
        ASSERT_TRUE(gen.IsOpen());
        Click(102);
        ASSERT_EQ(gen.SelectedSource(), kGem);
    }
    static std::vector<GeneratorResultFields> ManyResults(int n)
    {
        std::vector<GeneratorResultFields> r;
        for (int i = 0; i < n; ++i)
            r.push_back({EquipKindItem(0) + std::uint32_t(i), std::int16_t(1000 - i), 100 * i});
        return r;
    }

    ScopedOptionFile options{"ChaoticGenerator"};
    CodeDrawnRecorder recorder;
    ItemTables items;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CUIInventory inventory;
    CUIChaoticGenerator gen;
};

TEST_F(Generator, SettingsReadMarksPerSourceAndWriteThemAscendingDeletingEmptySets)
{
    const auto put = [this](const char* key, const char* value) {
        ASSERT_TRUE(options.Put(key, value));
    };
    put("Dest", "1");
    put("Off_12", "5, x,0,7");
    put("off_13", "4"); // the prefix is case-sensitive
    put("Off_14", "-3,9");
    put("Other", "1");
    gen.SoldMarks()[99] = {1}; // dropped by the load
    gen.LoadSettings();
    EXPECT_EQ(gen.Destination(), ChaoticToWarehouse);
    const std::map<std::uint32_t, std::set<std::uint32_t>> expected = {{12, {5, 7}}, {14, {9}}};
    EXPECT_EQ(gen.SoldMarks(), expected);

    for (const char* dest : {"2", "x", "0"}) {
        put("Dest", dest);
        gen.LoadSettings();
        EXPECT_EQ(gen.Destination(), ChaoticToInventory) << dest;
    }

    gen.SoldMarks()[12] = {30, 4, 200};
    gen.SoldMarks()[14].clear();
    gen.SaveSettings();
    EXPECT_EQ(Written("Dest"), "0");
    EXPECT_EQ(Written("Off_12"), "4,30,200");
    EXPECT_EQ(Written("Off_14"), "<missing>");
    EXPECT_EQ(Written("off_13"), "4") << "keys the generator does not own stay";

    // A value past 4,095 bytes is cut there, never overflows: the marks within it are read.
    std::string longValue;
    for (int i = 1; longValue.size() < 6000; ++i)
        longValue += std::to_string(100000 + i) + ",";
    put("Off_15", longValue.c_str());
    gen.LoadSettings();
    ASSERT_TRUE(gen.SoldMarks().count(15));
    EXPECT_EQ(gen.SoldMarks().at(15).size(), 4095u / 7);
}

TEST_F(Generator, OpenNoticesAndResultsFillTheWindowAndKeepWhatWasReceived)
{
    Frame();
    EXPECT_TRUE(recorder.Texts().empty()) << "nothing is drawn before an open notice";
    Recv(GeneratorOpen(kNpc, {kGem, kFragment, 1}));
    EXPECT_TRUE(gen.IsOpen());
    EXPECT_EQ(gen.NpcId(), kNpc);
    EXPECT_EQ(gen.Accepted(), (std::set<std::uint32_t>{kGem, kFragment, 1}));
    EXPECT_EQ(gen.Status(), "Click a gem or a fragment in your inventory.");

    Recv(GeneratorResults(kGem, {{11, 50, 5}, {12, 900, 7}, {13, 120, -1}}));
    ASSERT_EQ(gen.Results().at(kGem).size(), 3u);
    EXPECT_EQ(gen.Results().at(kGem)[0].itemId, 12u);
    EXPECT_EQ(gen.Results().at(kGem)[1].itemId, 13u);
    EXPECT_EQ(gen.Results().at(kGem)[2].sellPrice, 5);
    // A count past the records reads what is there; a later list replaces the earlier one.
    Recv(GeneratorResults(kFragment, {{21, 10, 1}}, 300));
    EXPECT_EQ(gen.Results().at(kFragment).size(), 1u);
    Recv(GeneratorResults(kGem, {{14, 1, 1}}));
    EXPECT_EQ(gen.Results().at(kGem).size(), 1u);

    // A notice that ends after the NPC id empties the accepted set; the results stay.
    Recv(GeneratorOpen(77, {}, false));
    EXPECT_EQ(gen.NpcId(), 77);
    EXPECT_TRUE(gen.Accepted().empty());
    EXPECT_EQ(gen.Results().size(), 2u);

    // A selected source that is no longer in the bag is dropped on the next opening.
    Recv(GeneratorOpen(kNpc, {kGem, kFragment}));
    Click(109);
    EXPECT_EQ(gen.SelectedSource(), kFragment);
    EXPECT_EQ(gen.Status(), "");
    FreeEntry(inventory.bag[9]);
    Recv(GeneratorOpen(kNpc, {kGem}));
    EXPECT_EQ(gen.SelectedSource(), 0u);
}

TEST_F(Generator, BreakRequestsAreHeldToTheBagAndTo200AndCarryTheSortedMarks)
{
    OpenWithGem();
    EXPECT_EQ(players.sent.back(), GeneratorResultsQuery(kGem));
    EXPECT_EQ(players.sent.back(), (Bytes{0x5B, 0x06, 0x10, 0x35, 0x27, 0x07}));
    Frame();
    EXPECT_TRUE(recorder.Drew("Break all (200)"));
    EXPECT_TRUE(recorder.Drew("Loading ..."));

    gen.SoldMarks()[kGem] = {900, 7};
    Click(5);
    EXPECT_EQ(players.sent.back(), GeneratorBreak(std::uint16_t(kNpc), kGem, 200, 0, {7, 900}));
    EXPECT_EQ(players.sent.back(), (Bytes{0x5B, 0x05, 0x78, 0x27, 0x10, 0x35, 0x27, 0x07, 0xC8, 0x00, 0x00, 0x02,
                                          0x00, 0x07, 0x00, 0x00, 0x00, 0x84, 0x03, 0x00, 0x00}));
    EXPECT_TRUE(gen.Busy());
    EXPECT_EQ(gen.Status(), "Breaking 200 ...");

    // While busy nothing more is sent; 5 s later (across the tick's wrap) the window is free again.
    const std::size_t sent = players.sent.size();
    Click(4);
    EXPECT_EQ(players.sent.size(), sent);
    g_tick += 5000;
    Frame();
    EXPECT_TRUE(gen.Busy());
    g_tick += 1;
    Frame();
    EXPECT_FALSE(gen.Busy());

    Click(3); // to the warehouse
    gen.RequestBreak(-4);
    EXPECT_EQ(players.sent.back(), GeneratorBreak(std::uint16_t(kNpc), kGem, 1, 1, {7, 900}));
    EXPECT_EQ(gen.Status(), "Breaking ...");
    Recv(GeneratorBreakResult(1, kGem, 1, 0, {{EquipKindItem(0), 1}}));
    EXPECT_FALSE(gen.Busy());

    // The marks a frame can carry at most.
    std::set<std::uint32_t>& marks = gen.SoldMarks()[kGem];
    for (std::uint32_t id = 1; id <= 20000; ++id)
        marks.insert(id);
    gen.RequestBreak(1);
    const Bytes& big = players.sent.back();
    ASSERT_EQ(big.size(), 13u + 4u * CUIChaoticGenerator::kMaxSoldMarks);
    EXPECT_LE(big.size() + 8, 0xFFFFu);
    EXPECT_EQ(big[11] | big[12] << 8, CUIChaoticGenerator::kMaxSoldMarks);
    EXPECT_EQ(big[13], 1);
    Recv(GeneratorBreakResult(1, kGem, 1, 0, {}));

    // The source used up: refused at once.
    FreeEntry(inventory.bag[2]);
    const std::size_t before = players.sent.size();
    Click(5);
    EXPECT_EQ(players.sent.size(), before);
    EXPECT_EQ(gen.Status(), "You have none of it left.");
    EXPECT_EQ(gen.StatusColor(), 0xFFE8553F);
}

TEST_F(Generator, BreakResultsFillTheLogAndTellWhatHappened)
{
    OpenWithGem();
    const std::uint32_t sword = EquipKindItem(0) + kPlain, plus7 = EquipKindItem(0) + kPlus7;
    const struct {
        std::uint8_t result;
        std::int16_t broken;
        std::vector<GeneratorGotFields> got;
        ChaoticDestination dest;
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {1, 1, {{sword, 0}}, ChaoticToInventory, "equip0 - into your inventory.", 0xFF4CE070},
        {1, 1, {{sword, 1}}, ChaoticToInventory, "equip0 - into your warehouse.", 0xFF4CE070},
        {1, 1, {{plus7, 2}}, ChaoticToInventory, "equip0 (+7) - sold for -1,234,567 coins.", 0xFF4CE070},
        {2, 3, {{sword, 0}, {sword, 1}, {sword, 2}, {sword, 9}}, ChaoticToInventory,
         "Broke 3x gem: 1 inventory, 1 warehouse, 2 sold (-1,234,567 coins).", 0xFF4CE070},
        {2, 0, {}, ChaoticToInventory, "You have none of it left.", 0xFFE8553F},
        {3, 1, {}, ChaoticToInventory, "You have to stand at the Chaotic Generator.", 0xFFE8553F},
        {4, 2, {{sword, 0}}, ChaoticToWarehouse,
         "Broke 2x gem: 1 inventory, 0 warehouse, 0 sold (-1,234,567 coins). Your warehouse is full.", 0xFFE8553F},
        {4, 0, {}, ChaoticToInventory, "Your inventory is full.", 0xFFE8553F},
        {5, 0, {}, ChaoticToInventory, "The generator does not take this item.", 0xFFE8553F},
        {9, 1, {{sword, 0}}, ChaoticToInventory, "That did not work, try again.", 0xFFE8553F},
    };
    for (const auto& c : cases) {
        Click(c.dest == ChaoticToWarehouse ? 3 : 2);
        Recv(GeneratorBreakResult(c.result, kGem, c.broken, -1234567, c.got));
        EXPECT_EQ(gen.Status(), c.text);
        EXPECT_EQ(gen.StatusColor(), c.colour) << c.text;
    }

    // Twelve entries in one reply: the last nine, the reply's last entry first.
    std::vector<GeneratorGotFields> twelve;
    for (std::uint32_t i = 0; i < 12; ++i)
        twelve.push_back({sword + i, std::uint8_t(i % 3)});
    Recv(GeneratorBreakResult(1, kGem, 12, 0, twelve));
    ASSERT_EQ(gen.Log().size(), 9u);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(gen.Log()[k].itemId, sword + 11 - k);
    // A count past the entries adds only the entries that are there.
    Recv(GeneratorBreakResult(1, kGem, 1, 0, {{sword + 50, 0}}, 30000));
    EXPECT_EQ(gen.Log()[0].itemId, sword + 50);
    EXPECT_EQ(gen.Log()[1].itemId, sword + 11);
}

TEST_F(Generator, AnEntryGoneAnywhereButTheInventoryOrTheWarehouseIsSoldInTheTextTheTipAndTheCell)
{
    OpenWithGem();
    const std::uint32_t sword = EquipKindItem(0) + kPlain;
    Recv(GeneratorBreakResult(1, kGem, 1, 500, {{sword, 3}}));
    EXPECT_EQ(gen.Status(), "equip0 - sold for 500 coins.");
    Recv(GeneratorBreakResult(1, kGem, 2, 500, {{sword, 3}, {sword, 0}}));
    EXPECT_EQ(gen.Status(), "Broke 2x gem: 1 inventory, 0 warehouse, 1 sold (500 coins).");

    // A sold entry (log cell 1) under the cursor.
    const UIPoint o = gen.WindowPos();
    const UIPoint cell{o.x + 14 + 29 + 13, o.y + 294 + 13};
    gen.HandleMouse(0, cell, cell);
    Frame();
    EXPECT_TRUE(recorder.Drew("equip0 - sold"));
    std::vector<std::pair<float, float>> marks;
    for (const auto& d : recorder.Texts())
        if (d.text == "$")
            marks.emplace_back(d.x, d.y);
    // The log, newest first: the kept entry, then the two sold ones; only their cells carry the mark.
    EXPECT_EQ(marks, (std::vector<std::pair<float, float>>{{float(o.x + 16 + 29), float(o.y + 295)},
                                                           {float(o.x + 16 + 58), float(o.y + 295)}}));
}

TEST_F(Generator, TheWindowPicksSourcesMarksResultsAndPagesThroughThem)
{
    Recv(GeneratorOpen(kNpc, {kGem, kFragment}));
    Click(110); // the sword is not taken
    EXPECT_EQ(gen.Status(), "The generator does not take this item.");
    EXPECT_EQ(gen.SelectedSource(), 0u);
    Click(102);
    Click(102);
    EXPECT_EQ(players.sent, (std::vector<Bytes>{GeneratorResultsQuery(kGem), GeneratorResultsQuery(kGem)}))
        << "asked again until the results arrive";
    Recv(GeneratorResults(kGem, ManyResults(23)));
    Click(102);
    EXPECT_EQ(players.sent.size(), 2u);

    Frame();
    EXPECT_TRUE(recorder.Drew("1/3"));
    EXPECT_TRUE(recorder.Drew("gem   (you have 250)"));
    EXPECT_TRUE(recorder.Drew("10.00%"));
    Click(8);
    EXPECT_EQ(gen.ResultScroll(), 0);
    Click(9);
    Click(9);
    EXPECT_EQ(gen.ResultScroll(), 22);
    Frame();
    EXPECT_TRUE(recorder.Drew("3/3"));
    std::vector<int> rows;
    for (int id : CodeDrawnRecorder::HitIds(gen))
        if (id >= 200)
            rows.push_back(id);
    EXPECT_EQ(rows, std::vector<int>{222});
    Click(9);
    EXPECT_EQ(gen.ResultScroll(), 22);

    // Marks: a row toggles its result; twice gives the same set; the last mark off deletes the key.
    Click(222);
    EXPECT_EQ(Written("Off_120010000"), std::to_string(EquipKindItem(0) + 22));
    Click(8);
    Click(8);
    Click(200);
    Click(200);
    EXPECT_EQ(Written("Off_120010000"), std::to_string(EquipKindItem(0) + 22));
    Click(9);
    Click(9);
    Click(222);
    EXPECT_EQ(Written("Off_120010000"), "<missing>");
    Click(7);
    EXPECT_EQ(gen.SoldMarks().at(kGem).size(), 23u);
    Click(6);
    EXPECT_TRUE(gen.SoldMarks().at(kGem).empty());
    EXPECT_EQ(Written("Off_120010000"), "<missing>");

    // The close button; a closed window takes no mouse and draws nothing.
    Click(1);
    EXPECT_FALSE(gen.IsOpen());
    EXPECT_EQ(gen.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {400, 300}, {400, 300}), 0u);
}

TEST_F(Generator, NamesAndCoins)
{
    TableCol::ItemName(items.Basic(kFragment)) = "fragment +1";
    TableCol::ItemCountKind(items.Basic(EquipKindItem(1))) = 0;
    items.Reload();
    EXPECT_EQ(GetGeneratorItemName(EquipKindItem(1) + kPlus7), "equip1 (+7)");
    EXPECT_EQ(GetGeneratorItemName(EquipKindItem(1) + kPlus10), "equip1");
    EXPECT_EQ(GetGeneratorItemName(EquipKindItem(1) + kUnique), "the unique one (+1)");
    EXPECT_EQ(GetGeneratorItemName(kGem + 7), "gem") << "countable items get no level";
    EXPECT_EQ(GetGeneratorItemName(123456789), "Item 123456789");
    EXPECT_EQ(FormatCoins(-1234567), "-1,234,567");
    EXPECT_EQ(FormatCoins(999), "999");
    EXPECT_EQ(FormatCoins(1000), "1,000");
}

TEST_F(Generator, DraggingKeepsTheWindowOnTheScreen)
{
    Recv(GeneratorOpen(kNpc, {kGem}));
    Frame();
    const UIPoint grip{gen.WindowPos().x + 200, gen.WindowPos().y + 10};
    EXPECT_EQ(gen.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, grip, grip), 5u);
    gen.HandleMouse(MOUSE_LBDOWN, {5000, 5000}, grip);
    EXPECT_EQ(gen.WindowPos(), (UIPoint{1024 - 676, 768 - 452}));
    gen.HandleMouse(MOUSE_LBDOWN, {-5000, -5000}, grip);
    EXPECT_EQ(gen.WindowPos(), (UIPoint{0, 0}));
    gen.HandleMouse(0, {0, 0}, grip);
    Frame();
    EXPECT_EQ(gen.HandleMouse(0, {900, 700}, grip), 0u);
}

} // namespace
