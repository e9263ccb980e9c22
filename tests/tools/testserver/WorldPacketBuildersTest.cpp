// The builders of the world's and the own character's payloads against bytes written out by hand from the
// protocol's tables (each field in its place, width and byte order), and the lengths of the whole-character
// records; the records' every field is read back by the client's readers in the main procedure's tests.
#include "tools/testserver/WorldPackets.h"

#include <gtest/gtest.h>

namespace {
using namespace testserver;
using namespace testserver::world;

// Checks packet builders in two ways: one test compares whole packets with literal bytes, the
// other checks the lengths of longer records and of packets with a fixed layout. A Case stores the
// bytes a builder returned, so all builder calls finish while the table is being set up, and the
// loop after it only compares. Packets of one family share their first byte, and several builders
// can produce them, as the 0x4B and 0x34 rows show.
struct Case {
    const char* name;
    Bytes built;
    Bytes expected;
};

// The arguments in a row mostly differ from one another, so two swapped fields of equal width
// change the bytes. Attack(1, 2, 3, 10001) must give 1 and 2 as single bytes, then 3 and 10001 as
// two bytes each.
TEST(WorldPacketBuilders, EachFieldInItsPlace)
{
    // Numbers wider than a byte go low byte first, negatives in two's complement: 10001 is 0x2711
    // and becomes 0x11, 0x27; -400 is 0xFE70 and becomes 0x70, 0xFE. Some builders take a count or
    // length to declare in place of the real one: RegionUserList({1}, -1) writes 0xFF, 0xFF and
    // still appends its one id. In WarpList, std::nullopt means the string's own length, while -2
    // is written as given. In UserMove, std::nullopt leaves the last byte out altogether.
    const Case cases[] = {
        {"user out", UserOut(-2), {0x07, 2, 0xFE, 0xFF}},
        {"region users", RegionUserList({1, 0x0203}), {0x15, 2, 0, 1, 0, 3, 2}},
        {"region users, declared", RegionUserList({1}, -1), {0x15, 0xFF, 0xFF, 1, 0}},
        {"corpse", Corpse(9), {0x4E, 9, 0}},
        {"NPC out", NPCOut(10001, 3), {0x0A, 3, 0x11, 0x27}},
        {"NPC move", NPCMove(10001, 0x0102, 0x0304, -5), {0x0B, 0x11, 0x27, 2, 1, 4, 3, 0, 0, 0xFB, 0xFF}},
        {"region NPCs", RegionNPCList({10001}), {0x1C, 1, 0, 0x11, 0x27}},
        {"attack", Attack(1, 2, 3, 10001), {0x08, 1, 2, 3, 0, 0x11, 0x27}},
        {"dead", Dead(-1), {0x11, 0xFF, 0xFF}},
        {"revival", Regeneration(10, 20, -30), {0x12, 10, 0, 20, 0, 0xE2, 0xFF}},
        {"target HP", TargetHP(5, 1, 0x01020304, 200, -30),
         {0x22, 5, 0, 1, 4, 3, 2, 1, 200, 0, 0, 0, 0xE2, 0xFF}},
        {"move", UserMove(5, 1, 2, -3, 4, 255), {0x06, 5, 0, 1, 0, 2, 0, 0xFD, 0xFF, 4, 0, 255}},
        {"move without flag", UserMove(5, 1, 2, 3, 4, std::nullopt), {0x06, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0}},
        {"rotation", Rotation(5, -400), {0x09, 5, 0, 0x70, 0xFE}},
        {"look", UserLookChange(5, 6, 110008, 300), {0x2D, 5, 0, 6, 0xB8, 0xAD, 1, 0, 0x2C, 1}},
        {"state", UserStateChange(5, 3, 2), {0x29, 5, 0, 3, 2, 0, 0, 0}},
        {"ability refused", AbilityChange(0), {0x1F, 0}},
        {"weight", WeightChange(123), {0x54, 123, 0}},
        {"other level", LevelChangeOther(5, 9), {0x1B, 5, 0, 9}},
        {"point", PointChange(2, 40, 300, 200, 50, 900), {0x28, 2, 40, 0, 0x2C, 1, 200, 0, 50, 0, 0x84, 3}},
        {"gold", GoldChange(2, -5, 100), {0x4A, 2, 0xFB, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0}},
        {"bundle drop", ItemBundleDrop(10001, 7), {0x23, 0x11, 0x27, 7, 0, 0, 0}},
        {"shop list", NpcEvent(300), {0x25, 0x2C, 1, 0, 0}},
        {"repair list", RepairNpcEvent(300), {0x3A, 0x2C, 1, 0, 0}},
        {"shop refused", ShopRefused(4), {0x21, 0, 4}},
        {"shop done", ShopDone(300), {0x21, 1, 0x2C, 1, 0, 0}},
        {"shop pane refused", ShopPaneMove(false), {0x21, 4}},
        {"take", ItemBundleTake(1, 3, 110000, 2, 50), {0x26, 1, 3, 0xB0, 0xAD, 1, 0, 2, 0, 50, 0, 0, 0}},
        {"take gold", ItemBundleTake(2, 3, 110000, 0, 50), {0x26, 2, 3, 0xB0, 0xAD, 1, 0, 50, 0, 0, 0}},
        {"take refused", ItemBundleTake(4), {0x26, 4}},
        {"take name", ItemBundleTakeName(1, "ab", -1), {0x26, 3, 1, 0, 0, 0, 0xFF, 0xFF, 'a', 'b'}},
        {"durability", ItemDurabilityChange(4, -1), {0x38, 4, 0xFF, 0xFF}},
        {"repair", ItemRepair(1, 9), {0x3B, 1, 9, 0, 0, 0}},
        {"count", ItemCountChange({{1, 27, 110000, 3, 'd', 40}}),
         {0x3D, 1, 0, 1, 27, 0xB0, 0xAD, 1, 0, 3, 0, 0, 0, 'd', 40, 0}},
        {"destroy", ItemDestroy(1), {0x3F, 1}},
        {"warehouse result", WareHouseResult(4, 0), {0x45, 4, 0}},
        {"inn", WareHouseInn(), {0x45, 16}},
        {"upgrade choice", UpgradeSelect(10001), {0x5B, 1, 0x11, 0x27}},
        {"upgrade", ItemUpgrade(5, {9, 8}), {0x5B, 5, 9, 8}},
        {"warp list", WarpList({{3, "A", std::nullopt, "bc", std::nullopt, 4, 5, 600, 7, 8, -9}}),
         {0x4B, 1, 1, 0, 3, 0, 1, 0, 'A', 2, 0, 'b', 'c', 4, 0, 5, 0, 0x58, 2, 0, 0, 7, 0, 8, 0, 0xF7, 0xFF}},
        {"warp list, negative name", WarpList({{3, "", std::int16_t(-2), "", std::nullopt}}, 1),
         {0x4B, 1, 1, 0, 3, 0, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"warp result", WarpResult(2, 7), {0x4B, 2, 2, 7}},
        {"warp result without value", WarpResult(2), {0x4B, 2, 2}},
        {"re-point menu", RepointMenu(), {0x34, 1}},
        {"promotion", ClassPromotion(3), {0x34, 2, 3}},
        {"stat reset refused", StatReset(0, 500), {0x34, 3, 0, 0xF4, 1, 0, 0}},
        {"stat reset", StatReset(1, 1, {{1, 2, 3, 4, 5}, 6, 7, 8, 9, 10}),
         {0x34, 3, 1, 1, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0}},
        {"skill reset", SkillReset(1, 2, 30), {0x34, 4, 1, 2, 0, 0, 0, 30}},
        {"price", RepointPrice(1000), {0x34, 5, 0xE8, 3, 0, 0}},
        {"class changed", ClassChanged(105, 7), {0x34, 6, 105, 0, 7, 0}},
        {"user request", RegionUserInfoRequest({100}), {0x16, 1, 0, 100, 0}},
        {"NPC request", RegionNPCInfoRequest({10001, 10002}), {0x1D, 2, 0, 0x11, 0x27, 0x12, 0x27}},
        {"revival request", RevivalRequest(), {0x12, 1}},
        {"warp choice", WarpSelect(-1), {0x4B, 0xFF, 0xFF}},
    };
    // EXPECT_EQ does not end the test, so one run reports every row that differs, and the streamed
    // name tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

// The sums keep the fixed bytes apart from the characters of the strings, so a changed layout
// shows up in the first part and a changed test name in the second.
TEST(WorldPacketBuilders, RecordsAndFixedPacketsHaveTheirLengths)
{
    UserRecordDesc u;
    u.name = "abc";
    u.clanName = "de";
    // 99 fixed bytes plus three for "abc" and two for "de" make 104.
    EXPECT_EQ(UserRecord(u).size(), 99u + 3 + 2);
    EXPECT_EQ(UserIn(u, 3).size(), 2u + 99 + 5);
    // The second argument lands directly after the first byte, ahead of the user record.
    EXPECT_EQ(UserIn(u, 3)[1], 3);
    NPCRecordDesc n;
    n.name = "abcd";
    EXPECT_EQ(NPCRecord(n).size(), 38u + 4);
    // Each record takes 38 + 4 = 42 bytes, so two of them behind three leading bytes make 87.
    EXPECT_EQ(RegionNPCInfo({n, n}).size(), 3u + 2 * 42);
    MyInfoDesc m;
    m.name = "me";
    m.clanName = "cl";
    EXPECT_EQ(MyInfoAll(m).size(), 1u + 568 + 4);
    // A result of 1 brings the full 34 bytes, whereas the table above expects only two bytes for a
    // result of 0.
    EXPECT_EQ(AbilityChange(1).size(), 2u + 5 * 2 + 11 * 2);
    EXPECT_EQ(LevelChange({}).size(), 1u + 2 + 3 + 8 + 12);
    // An empty argument still yields all six groups of six bytes, 37 with the first byte; the
    // warehouse packet below likewise keeps its 192 groups of eight.
    EXPECT_EQ(ItemBundleOpen({}).size(), 1u + 6 * 6);
    EXPECT_EQ(WareHouseOpen(0, {}).size(), 3u + 4 + 192 * 8);
    // Dead(1) is 0x11, 1, 0, so a cut to two bytes drops the high byte of the id.
    EXPECT_EQ(Cut(Dead(1), 2), (Bytes{0x11, 1}));
    // A length beyond the packet's three bytes returns it unchanged, with no padding.
    EXPECT_EQ(Cut(Dead(1), 9), Dead(1));
}

} // namespace
