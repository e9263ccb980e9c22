#pragma once
// Payloads of the world and of the own character, written field by field from the protocol's tables (not
// with the client's readers): other users and NPCs coming, moving and going, fights, deaths and revival,
// the own character's record and its value changes, the item windows' answers, the warp list and the class
// change. The test server sends them and tests feed them to the client or compare what it sent with the
// requests at the end.
//
// Every builder that writes a count or a length can be told to announce another one (declaredCount,
// declaredLength): a count larger than the entries written is a short packet, a negative or huge one a
// hostile packet. Cut() shortens any payload.
#include "tools/testserver/PlayPackets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testserver::world {

// The first keep bytes of a payload (all of them when it is shorter).
Bytes Cut(Bytes payload, std::size_t keep);

// --- other users (0x07, 0x15, 0x16, 0x4E) ---

struct WornItem {
    std::uint32_t itemId = 0;
    std::int16_t durability = 0;
};

// One user record (99 + name + clan name bytes). Positions are the wire's tenths.
struct UserRecordDesc {
    std::int16_t id = 0;
    std::string name = "user";
    std::optional<std::uint8_t> declaredNameLength;
    std::uint8_t nation = 1;
    std::int16_t clanId = 0;
    std::uint8_t clanDuty = 0;
    std::string clanName;
    std::optional<std::uint8_t> declaredClanNameLength;
    std::uint8_t clanGrade = 0;
    std::uint8_t clanRanking = 0;
    std::int16_t clanSymbolVersion = 0;
    std::int16_t cloak = -1;
    std::uint8_t level = 1;
    std::uint8_t race = 1;
    std::uint16_t classCode = 101;
    std::uint16_t x10 = 0, z10 = 0;
    std::int16_t y10 = 0;
    std::uint8_t face = 0, hair = 0;
    std::uint8_t posture = 1;      // 1 standing, 2 sitting, 3 dead
    std::uint32_t sizeState = 1;   // 1 normal, 2 double, 3 half, 4 translucent
    std::uint8_t partySeeking = 1; // 1 no note, 2 looking for a party
    std::uint8_t authority = 1;
    std::uint8_t rank = 0;
    std::uint8_t rankPlace1 = 0, rankPlace2 = 0;
    std::array<WornItem, 8> equipment{};
};
Bytes UserRecord(const UserRecordDesc& r);
// 0x07 kinds 1, 3 (revived) and 4 with a record; kind 2 a user leaving.
Bytes UserIn(const UserRecordDesc& r, std::uint8_t kind = 1);
Bytes UserOut(std::int16_t id);
Bytes RegionUserList(const std::vector<std::int16_t>& ids, std::optional<std::int16_t> declaredCount = std::nullopt);
Bytes RegionUserInfo(const std::vector<UserRecordDesc>& users,
                     std::optional<std::int16_t> declaredCount = std::nullopt);
Bytes Corpse(std::int16_t id);

// --- NPCs (0x0A, 0x0B, 0x1C, 0x1D) ---

// One NPC record (38 + name bytes).
struct NPCRecordDesc {
    std::int16_t id = 10001;
    std::int16_t resourceId = 1;
    std::int16_t scale100 = 100;
    std::uint32_t rightHand = 0, leftHand = 0;
    std::string name = "npc";
    std::optional<std::uint8_t> declaredNameLength;
    std::uint8_t nation = 0;
    std::uint8_t level = 1;
    std::uint16_t x10 = 0, z10 = 0;
    std::int16_t y10 = 0;
    std::uint32_t objectState = 0;
    std::uint8_t kind = 0; // 0 a character model, any other an object NPC
};
Bytes NPCRecord(const NPCRecordDesc& r);
Bytes NPCIn(const NPCRecordDesc& r);
// 0x0A with any kind but 1: the NPC leaves.
Bytes NPCOut(std::int16_t id, std::uint8_t kind = 2);
Bytes NPCMove(std::int16_t id, std::uint16_t x10, std::uint16_t z10, std::int16_t speed10);
Bytes RegionNPCList(const std::vector<std::int16_t>& ids, std::optional<std::int16_t> declaredCount = std::nullopt);
Bytes RegionNPCInfo(const std::vector<NPCRecordDesc>& npcs, std::optional<std::int16_t> declaredCount = std::nullopt);

// --- fights (0x08, 0x11, 0x12, 0x22) ---

Bytes Attack(std::uint8_t type, std::uint8_t result, std::int16_t attacker, std::int16_t target);
Bytes Dead(std::int16_t id);
Bytes Regeneration(std::uint16_t x10, std::uint16_t z10, std::int16_t y10);
Bytes TargetHP(std::int16_t id, std::uint8_t barMode, std::int32_t hpMax, std::int32_t hp, std::int16_t change);

// --- movement, looks and states (0x06, 0x09, 0x2D, 0x29) ---

// Without a flag the packet ends before it.
Bytes UserMove(std::int16_t id, std::uint16_t x10, std::uint16_t z10, std::int16_t y10, std::int16_t speed10,
               std::optional<std::uint8_t> flag);
Bytes Rotation(std::int16_t id, std::int16_t yaw100);
Bytes UserLookChange(std::int16_t id, std::uint8_t position, std::uint32_t itemId, std::int16_t durability);
Bytes UserStateChange(std::int16_t id, std::uint8_t kind, std::uint32_t value);

// --- the own character's record (0x0E) ---

struct SlotDesc {
    std::uint32_t itemId = 0;
    std::int16_t durability = 0;
    std::int16_t count = 0;

    bool operator==(const SlotDesc&) const = default;
};

// The record after the opcode is 568 + name + clan name bytes.
struct MyInfoDesc {
    std::int16_t id = 1;
    std::string name = "me";
    std::uint16_t x10 = 0, z10 = 0;
    std::int16_t y10 = 0;
    std::uint8_t nation = 1;
    std::uint8_t race = 1;
    std::uint16_t classCode = 101;
    std::uint8_t face = 0, hair = 0;
    std::uint8_t rank = 0, rank2 = 0;
    std::uint8_t level = 1;
    std::uint8_t statPoints = 0;
    std::uint32_t expNeeded = 100, exp = 0;
    std::int32_t realmPoints = 0, realmPoints2 = 0;
    std::uint8_t kept = 0;
    std::int16_t clanId = 0;
    std::uint8_t clanDuty = 0;
    std::uint8_t clanKind = 0;
    std::string clanName;
    std::uint8_t clanGrade = 0, clanRanking = 0;
    std::int16_t clanSymbolVersion = 0;
    std::int16_t cloak = -1;
    std::int16_t hpMax = 100, hp = 100, mpMax = 50, mp = 50;
    std::uint16_t weightMax = 1000, weight = 0;
    std::array<std::uint8_t, 5> stats{10, 10, 10, 10, 10};
    std::array<std::uint8_t, 5> statBonuses{};
    std::int16_t attack = 10, defence = 10;
    std::array<std::uint8_t, 6> resistances{};
    std::uint32_t gold = 0;
    std::uint8_t authority = 1;
    std::uint8_t rankPlace1 = 0, rankPlace2 = 0;
    std::array<std::uint8_t, 9> skillPoints{};
    std::array<SlotDesc, 14> equipment{};
    std::array<SlotDesc, 28> bag{};
};
Bytes MyInfoAll(const MyInfoDesc& r);

// --- own value changes (0x1F, 0x54, 0x1B, 0x28, 0x4A) ---

struct AbilityDesc {
    std::int16_t attack = 0, defence = 0, weightMax = 0, hpMax = 0, mpMax = 0;
    std::array<std::uint16_t, 5> statBonuses{};
    std::array<std::uint16_t, 6> resistances{};
};
// Result 0 carries nothing else.
Bytes AbilityChange(std::uint8_t result, const AbilityDesc& a = {});
Bytes WeightChange(std::int16_t weight);
struct LevelDesc {
    std::int16_t id = 1;
    std::uint8_t level = 2;
    std::uint8_t statPoints = 0, skillPoints = 0;
    std::int32_t expNeeded = 0, exp = 0;
    std::int16_t hpMax = 0, hp = 0, mpMax = 0, mp = 0, weightMax = 0, weight = 0;
};
Bytes LevelChange(const LevelDesc& l);
// Another character's level: id and level only.
Bytes LevelChangeOther(std::int16_t id, std::uint8_t level);
Bytes PointChange(std::uint8_t stat, std::int16_t value, std::int16_t hpMax, std::int16_t mpMax, std::int16_t attack,
                  std::uint16_t weightMax);
Bytes GoldChange(std::uint8_t kind, std::int32_t amount, std::uint32_t gold);

// --- item windows (0x21, 0x23..0x26, 0x38, 0x3A, 0x3B, 0x3D, 0x3F, 0x45, 0x5B) ---

Bytes ItemBundleDrop(std::int16_t id, std::uint32_t bundle);
struct LootDesc {
    std::uint32_t itemId = 0;
    std::int16_t count = 0;
};
Bytes ItemBundleOpen(const std::array<LootDesc, 6>& slots);
Bytes NpcEvent(std::uint32_t shopList);
Bytes RepairNpcEvent(std::uint32_t shopList);
Bytes ShopRefused(std::uint8_t reason);
Bytes ShopDone(std::uint32_t gold);
Bytes ShopPaneMove(bool accepted); // sub 3 accepted, sub 4 refused
// 0x26: results 1 and 5 carry slot, item, count and gold; 2 slot, item and gold; 3 item and name.
Bytes ItemBundleTake(std::uint8_t result, std::uint8_t bagSlot = 0, std::uint32_t itemId = 0, std::int16_t count = 0,
                     std::uint32_t gold = 0);
Bytes ItemBundleTakeName(std::uint32_t itemId, const std::string& name,
                         std::optional<std::int16_t> declaredLength = std::nullopt);
Bytes ItemDurabilityChange(std::uint8_t position, std::int16_t durability);
Bytes ItemRepair(std::uint8_t result, std::uint32_t gold);
struct CountDesc {
    std::uint8_t area = 1; // 0 equipment, 1 bag
    std::uint8_t slot = 0;
    std::uint32_t itemId = 0;
    std::uint32_t count = 0;
    std::uint8_t flag = 0; // 'd' shows the item's name
    std::uint16_t durability = 0;
};
Bytes ItemCountChange(const std::vector<CountDesc>& entries, std::optional<std::int16_t> declaredCount = std::nullopt);
Bytes ItemDestroy(std::uint8_t result);
struct WareSlot {
    std::uint32_t itemId = 0;
    std::int16_t durability = 0;
    std::int16_t count = 0;
};
// Sub 1: the stored gold and the first slots written (the rest empty); all 192 are always written.
Bytes WareHouseOpen(std::uint32_t gold, const std::vector<WareSlot>& slots);
// Subs 2..5 with their result byte; sub 16 (the inn) carries none.
Bytes WareHouseResult(std::uint8_t sub, std::uint8_t result);
Bytes WareHouseInn();
Bytes UpgradeSelect(std::int16_t npcId);
// Sub 2 and 4..6: the bytes the upgrade windows read follow the sub.
Bytes ItemUpgrade(std::uint8_t sub, const Bytes& rest = {});

// --- warp list (0x4B) ---

struct WarpDesc {
    std::int16_t id = 1;
    std::string name = "warp";
    std::optional<std::int16_t> declaredNameLength;
    std::string agreement;
    std::optional<std::int16_t> declaredTextLength;
    std::int16_t value1 = 0, value2 = 0;
    std::int32_t price = 0;
    std::int16_t x10 = 0, z10 = 0, y10 = 0;
};
Bytes WarpList(const std::vector<WarpDesc>& entries, std::optional<std::int16_t> declaredCount = std::nullopt);
// Code 2 carries the value, when one is given.
Bytes WarpResult(std::uint8_t code, std::optional<std::uint8_t> value = std::nullopt);

// --- class change and re-point (0x34) ---

Bytes RepointMenu();
Bytes ClassPromotion(std::uint8_t result);
struct StatResetDesc {
    std::array<std::int16_t, 5> stats{};
    std::int16_t hpMax = 0, mpMax = 0, attack = 0;
    std::uint16_t weightMax = 0;
    std::int16_t statPoints = 0;
};
// Result 1 carries the new values.
Bytes StatReset(std::uint8_t result, std::uint32_t gold, const StatResetDesc& values = {});
Bytes SkillReset(std::uint8_t result, std::uint32_t gold, std::uint8_t skillPoints = 0);
Bytes RepointPrice(std::uint32_t price);
Bytes ClassChanged(std::uint16_t classCode, std::uint16_t id);

// --- requests of the client (the target's HP request is play::TargetHPFromClient, the error report
// [0xFE][u16 length][text] has the layout of play::DebugText) ---

// [0x16] and [0x1D]: [u16 count][count x i16 id].
Bytes RegionUserInfoRequest(const std::vector<std::int16_t>& ids);
Bytes RegionNPCInfoRequest(const std::vector<std::int16_t>& ids);
Bytes RevivalRequest();
Bytes WarpSelect(std::int16_t id);

} // namespace testserver::world
