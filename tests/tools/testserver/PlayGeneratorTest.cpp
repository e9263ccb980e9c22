// The requests of automatic loot and of the chaotic generator byte for byte, and the test server's
// answers: automatic loot's switch, bundle notices and picks; the generator's NPC talk, the results of
// the gem, and breaks that change the bag and the gold.
#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayAutoLoot.h"
#include "tools/testserver/PlayGenerator.h"

#include <gtest/gtest.h>

namespace {

using namespace testserver;
using namespace testserver::play;

// Each request is compared whole with bytes written out by hand, so a field of the wrong width
// fails as surely as a wrong value. Numbers go low byte first.
TEST(GeneratorRequests, BytesOnTheWire)
{
    // The pick's bundle id is signed and four bytes wide, so -2 becomes FE FF FF FF. In the break,
    // 180000 is 0x0002BF20 and goes out as 20 BF 02 00, 200 takes two bytes as C8 00, then come
    // the destination 1, a two-byte count of 2 and the two sold ids at four bytes each.
    const std::pair<Bytes, Bytes> cases[] = {
        {AutoLootState(true), {0x7E, 0x01, 0x01}},
        {AutoLootPick(-2, 0x11223344), {0x7E, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x44, 0x33, 0x22, 0x11}},
        {GeneratorResultsQuery(0x01020304), {0x5B, 0x06, 0x04, 0x03, 0x02, 0x01}},
        {GeneratorBreak(0x2778, 180000, 200, 1, {5, 0x0A0B0C0D}),
         {0x5B, 0x05, 0x78, 0x27, 0x20, 0xBF, 0x02, 0x00, 0xC8, 0x00, 0x01, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0D,
          0x0C, 0x0B, 0x0A}},
    };
    for (const auto& [built, bytes] : cases)
        EXPECT_EQ(built, bytes);
}

// The switch is kept inside PlayAutoLoot: a state request changes it and yields no loot request,
// while a pick is turned into the request that PlayLoot itself understands. Notices reads the
// bundle's contents from the loot and does not take from it.
TEST(AutoLootServer, NoticesFollowTheSwitchAndPicksBecomeLootPickUps)
{
    PlayLoot loot;
    PlayAutoLoot autoLoot;
    const Bytes drop = loot.Drop(10001);
    const PlayLoot::Slots& slots = *loot.Find(loot.LastBundle());
    EXPECT_TRUE(autoLoot.Notices({drop}, loot).empty()) << "off";

    EXPECT_TRUE(autoLoot.TakeRequests(AutoLootState(true)).empty());
    EXPECT_TRUE(autoLoot.On());
    // The expected notice is built from the bundle itself, in slot order and without the empty
    // slots, whose item id is 0.
    std::vector<AutoLootRecord> records;
    for (const world::LootDesc& s : slots)
        if (s.itemId != 0)
            records.push_back({std::int32_t(s.itemId), s.count});
    ASSERT_FALSE(records.empty());
    const std::int32_t bundle = std::int32_t(loot.LastBundle());
    // A packet that is no bundle drop is passed over: two packets go in and one notice comes out.
    EXPECT_EQ(autoLoot.Notices({Bytes{0x1F, 1}, drop}, loot), std::vector<Bytes>{AutoLootBundle(bundle, records)});

    EXPECT_EQ(autoLoot.TakeRequests(AutoLootPick(bundle, records[0].itemId)),
              std::vector<Bytes>{PlayLoot::TakeRequest(std::uint32_t(bundle), std::uint32_t(records[0].itemId))});
    // A whole pick is ten bytes long. This one ends after four, so it must give no request at all.
    EXPECT_TRUE(autoLoot.TakeRequests({0x7E, 0x03, 1, 2}).empty()) << "a cut pick";
    autoLoot.TakeRequests(AutoLootState(false));
    EXPECT_TRUE(autoLoot.Notices({drop}, loot).empty());
}

// Bag and gold belong to the fixture and are changed by the answers, so a later request in a test
// meets what the earlier ones left. Each test starts with a fresh set.
struct GeneratorServer : ::testing::Test {
    std::vector<Bytes> Ask(const Bytes& payload) { return g.Answer(payload, bag, gold); }
    static Bytes Break(std::uint16_t count, std::uint8_t dest, const std::vector<std::uint32_t>& sold = {},
                       std::int16_t npc = PlayGenerator::kNpc)
    {
        return GeneratorBreak(std::uint16_t(npc), PlayGenerator::Gem(), count, dest, sold);
    }

    PlayGenerator g;
    PlayGenerator::Bag bag{};
    std::uint32_t gold = 100;
};

TEST_F(GeneratorServer, TalkAndResults)
{
    // The NPC id follows the opcode low byte first: A6 27 is 0x27A6, or 10150, and 67 27 is 10087.
    EXPECT_TRUE(PlayGenerator::Takes({0x20, 0xA6, 0x27}));
    EXPECT_FALSE(PlayGenerator::Takes({0x20, 0x67, 0x27})) << "another NPC";
    EXPECT_FALSE(PlayGenerator::Takes({0x5B, 0x01, 0, 0})) << "the upgrade windows' sub";
    EXPECT_EQ(Ask({0x20, 0xA6, 0x27}), std::vector<Bytes>{GeneratorOpen(PlayGenerator::kNpc, {PlayGenerator::Gem()})});
    EXPECT_EQ(Ask(GeneratorResultsQuery(PlayGenerator::Gem())),
              std::vector<Bytes>{GeneratorResults(PlayGenerator::Gem(), PlayGenerator::Results())});
    // An item without results is still answered, with an empty list.
    EXPECT_EQ(Ask(GeneratorResultsQuery(7)), std::vector<Bytes>{GeneratorResults(7, {})});
}

// The results come in a fixed turn that runs on from one request to the next: the first break
// gives r[0], the second request r[1] and r[2].
TEST_F(GeneratorServer, BreaksTakeGemsAndGiveResultsInTurn)
{
    // The bow fills slot 0, so the first free slot is 1 and a piece put blindly into slot 0 would
    // show.
    bag[0] = {std::uint32_t(demo::kDemoBow), 50, 1};
    bag[3] = {PlayGenerator::Gem(), 1, 3};
    const auto& r = PlayGenerator::Results();

    // One piece into the bag: the first empty slot, and the gem's count.
    std::vector<Bytes> out = Ask(Break(1, 0));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], GeneratorBreakResult(1, PlayGenerator::Gem(), 1, 0, {{r[0].itemId, 0}}));
    EXPECT_EQ(out[1], world::ItemCountChange({{1, 1, r[0].itemId, 1, 0, 100}, {1, 3, PlayGenerator::Gem(), 2, 0, 1}}));
    EXPECT_EQ(bag[1].itemId, r[0].itemId);
    EXPECT_EQ(bag[3].count, 2);

    // More than the bag holds: the rest, the second sold (marked), the third into the warehouse; the last
    // gem leaves its slot.
    out = Ask(Break(9, 1, {r[1].itemId}));
    // Nine are asked for but two gems are left, so two are broken. The sale adds a third packet,
    // for the gold.
    ASSERT_EQ(out.size(), 3u);
    // The number beside each item tells where it went: 0 the bag, 1 the warehouse, 2 sold.
    EXPECT_EQ(out[0], GeneratorBreakResult(1, PlayGenerator::Gem(), 2, r[1].sellPrice, {{r[1].itemId, 2}, {r[2].itemId, 1}}));
    EXPECT_EQ(out[1], world::ItemCountChange({{1, 3, PlayGenerator::Gem(), 0, 0, 0}}));
    EXPECT_EQ(out[2], world::GoldChange(1, r[1].sellPrice, 100 + std::uint32_t(r[1].sellPrice)));
    EXPECT_EQ(bag[3].itemId, 0u);
    // Pieces are counted over both requests: 1 + 2 = 3.
    EXPECT_EQ(g.Broken(), 3);

    // Code 2 is the answer to a bag without gems. The next request comes from another NPC with the
    // bag still without gems and gets code 3, so the NPC is checked first.
    EXPECT_EQ(Ask(Break(1, 0)), std::vector<Bytes>{GeneratorBreakResult(2, PlayGenerator::Gem(), 0, 0, {})});
    EXPECT_EQ(Ask(Break(1, 0, {}, 5)), std::vector<Bytes>{GeneratorBreakResult(3, PlayGenerator::Gem(), 0, 0, {})});

    // A full bag stops the break with what was done.
    for (auto& s : bag)
        s = {std::uint32_t(demo::kDemoBow), 50, 1};
    // With four gems in the stack, breaking one would not free its slot. The piece next in turn is
    // not the one marked for sale, so it needs a slot and the break ends at 0 done with code 4.
    bag[5] = {PlayGenerator::Gem(), 1, 4};
    out = Ask(Break(4, 0, {r[1].itemId}));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], GeneratorBreakResult(4, PlayGenerator::Gem(), 0, 0, {}));
}

} // namespace
