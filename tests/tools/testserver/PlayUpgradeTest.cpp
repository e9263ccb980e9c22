// The test server's item upgrade: the request and the reply byte for byte, the NPC's talk, an upgrade that
// turns the +8 item into the +9 and takes a unit of each material, and the refusals that change nothing.
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayUpgrade.h"

#include <gtest/gtest.h>

namespace {

using namespace testserver;
using Materials = PlayUpgrade::Materials;

// An item's id is its base plus its extension, so the two swords differ only in the extension and
// an upgrade swaps one id for the other.
constexpr std::uint32_t kSword8 = std::uint32_t(demo::kDemoSword + demo::kDemoPlus8);
constexpr std::uint32_t kSword9 = std::uint32_t(demo::kDemoSword + demo::kDemoPlus9);
constexpr std::uint32_t kStone = std::uint32_t(demo::kDemoBlessingStone), kShard = std::uint32_t(demo::kDemoSpiritShard);

// Fills the fixed array from the front and leaves the other entries at their default. The packets
// have room for nine materials; naming more would write past the array's end.
Materials Of(std::initializer_list<PlayUpgrade::Material> named)
{
    Materials m{};
    std::copy(named.begin(), named.end(), m.begin());
    return m;
}

TEST(UpgradePackets, BytesOnTheWire)
{
    const Bytes request = PlayUpgrade::Request(0x27B0, 0x01020304, 3, Of({{0x0A0B0C0D, 7}}));
    // 54 bytes: 2 of opcode and sub, 2 of NPC id, 4 of item, 1 of slot, then nine materials of 5
    // bytes each.
    ASSERT_EQ(request.size(), 54u);
    // Numbers go low byte first, so NPC 0x27B0 is sent as B0 27. The last five bytes are the first
    // material and its slot 7.
    const Bytes head{0x5B, 0x02, 0xB0, 0x27, 0x04, 0x03, 0x02, 0x01, 0x03, 0x0D, 0x0C, 0x0B, 0x0A, 0x07};
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 14), head);
    // The eight unused materials are still sent, each as item 0 with slot 255.
    for (std::size_t at = 14; at < 54; at += 5)
        EXPECT_EQ(Bytes(request.begin() + std::ptrdiff_t(at), request.begin() + std::ptrdiff_t(at + 5)),
                  (Bytes{0, 0, 0, 0, 255}))
            << at;
    const Bytes result = PlayUpgrade::Result(1, 0x01020304, 3, Of({}));
    // One byte shorter than the request, because a single result byte stands in place of the
    // two-byte NPC id.
    ASSERT_EQ(result.size(), 53u);
    EXPECT_EQ(Bytes(result.begin(), result.begin() + 8), (Bytes{0x5B, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0x03}));
}

// Each test gets a freshly stocked bag and its own counter. Answer works on that bag directly, so
// the tests read the effect from it.
struct UpgradeServer : ::testing::Test {
    void SetUp() override { PlayUpgrade::Stock(bag); }
    std::vector<Bytes> Ask(const Bytes& payload) { return u.Answer(payload, bag); }
    // The defaults name the right NPC, item and slot, so a test passes only what it wants to be
    // different.
    static Bytes Upgrade(const Materials& m, std::uint32_t item = kSword8, std::uint8_t slot = PlayUpgrade::kTargetSlot,
                         std::int16_t npc = PlayUpgrade::kNpc)
    {
        return PlayUpgrade::Request(std::uint16_t(npc), item, slot, m);
    }

    PlayUpgrade u;
    PlayUpgrade::Bag bag{};
};

TEST_F(UpgradeServer, TheNpcOpensTheChoiceAndAnUpgradeTakesAUnitOfEachMaterial)
{
    // Takes tells whether a packet belongs to the upgrade at all, by opcode and then by NPC id or
    // sub.
    EXPECT_TRUE(PlayUpgrade::Takes({0x20, 0xB0, 0x27}));
    EXPECT_FALSE(PlayUpgrade::Takes({0x20, 0xA6, 0x27})) << "another NPC";
    EXPECT_FALSE(PlayUpgrade::Takes({0x5B, 0x05})) << "the generator's sub";
    EXPECT_EQ(Ask({0x20, 0xB0, 0x27}), std::vector<Bytes>{world::UpgradeSelect(PlayUpgrade::kNpc)});

    const Materials both = Of({{kShard, PlayUpgrade::kShardSlot}, {kStone, PlayUpgrade::kStoneSlot}});
    // The reply names the new item but repeats the materials as requested, in the same order and
    // with their slots, even where a slot is now empty.
    EXPECT_EQ(Ask(Upgrade(both)), std::vector<Bytes>{PlayUpgrade::Result(1, kSword9, PlayUpgrade::kTargetSlot, both)});
    EXPECT_EQ(bag[PlayUpgrade::kTargetSlot].itemId, kSword9);
    // One unit goes from each stack. The single shard reaches zero, so its slot is cleared, while
    // the stones stay with one fewer.
    EXPECT_EQ(bag[PlayUpgrade::kStoneSlot].count, PlayUpgrade::kStartStones - 1);
    EXPECT_EQ(bag[PlayUpgrade::kShardSlot].itemId, 0u) << "the last shard is gone";
    EXPECT_EQ(u.Upgrades(), 1);
}

TEST_F(UpgradeServer, RefusalsChangeNothing)
{
    const Materials stone = Of({{kStone, PlayUpgrade::kStoneSlot}});
    // Every case spoils one thing in an otherwise valid request, so the result code points to that
    // check alone.
    const struct {
        Bytes request;
        std::uint8_t result;
        const char* why;
    } cases[] = {
        {Upgrade(stone, kSword8, PlayUpgrade::kTargetSlot, 5), PlayUpgrade::kNotHere, "another NPC"},
        {Upgrade(stone, kSword8, 0), PlayUpgrade::kNotUpgradable, "not in that slot"},
        {Upgrade(stone, kSword8, 200), PlayUpgrade::kNotUpgradable, "no such slot"},
        {Upgrade(Of({})), PlayUpgrade::kBadMaterials, "no material"},
        {Upgrade(Of({{kStone, PlayUpgrade::kShardSlot}})), PlayUpgrade::kBadMaterials, "the material is elsewhere"},
        {Upgrade(Of({{kSword8, PlayUpgrade::kTargetSlot}})), PlayUpgrade::kBadMaterials, "the item as its own material"},
    };
    // Copied before the first request, to compare the whole bag at the end.
    const PlayUpgrade::Bag before = bag;
    for (const auto& c : cases) {
        const std::vector<Bytes> out = Ask(c.request);
        ASSERT_EQ(out.size(), 1u) << c.why;
        // The result follows the opcode and sub, so it is byte 2.
        EXPECT_EQ(out[0][2], c.result) << c.why;
    }
    // The upgraded item is no +8 any more.
    bag[PlayUpgrade::kTargetSlot].itemId = kSword9;
    EXPECT_EQ(Ask(Upgrade(stone, kSword9))[0][2], PlayUpgrade::kNotUpgradable);
    // The item set by hand is put back first, or the comparison would report the test's own
    // change.
    bag[PlayUpgrade::kTargetSlot].itemId = kSword8;
    for (std::size_t i = 0; i < bag.size(); ++i)
        EXPECT_TRUE(bag[i].itemId == before[i].itemId && bag[i].count == before[i].count) << i;
    // Refused requests do not count as upgrades.
    EXPECT_EQ(u.Upgrades(), 0);
}

} // namespace
