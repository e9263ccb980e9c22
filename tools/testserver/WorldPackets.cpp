/*
 * Builds world packets as byte sequences in memory, where the order of the write calls is the wire
 * layout. Most builders fill a BinaryWriter local to the call and hand it out through ToBytes,
 * while some of the shortest payloads are braced lists. UserRecord and NPCRecord yield bare
 * records without an opcode, which the single and the region builders append behind their own
 * headers, so both stay in step when a record changes. No state is shared and the builders can be
 * called in any order. Values go out as given, without range checks, so a caller can also build
 * packets that contradict themselves.
 */
#include "tools/testserver/WorldPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::world {

namespace {

// The fixed one-byte type lets the values stand in braced byte lists without a cast. Some opcodes
// serve both directions with different layouts: 0x12, 0x16, 0x1D and 0x4B are used by server
// builders and by the requests at the end.
enum : std::uint8_t {
    kUserMove = 0x06,
    kUserInOut = 0x07,
    kAttack = 0x08,
    kRotation = 0x09,
    kNPCInOut = 0x0A,
    kNPCMove = 0x0B,
    kMyInfoAll = 0x0E,
    kDead = 0x11,
    kRegeneration = 0x12,
    kRegionUserList = 0x15,
    kRegionUserInfo = 0x16,
    kLevelChange = 0x1B,
    kRegionNPCList = 0x1C,
    kRegionNPCInfo = 0x1D,
    kAbilityChange = 0x1F,
    kItemTradeResult = 0x21,
    kTargetHP = 0x22,
    kItemBundleDrop = 0x23,
    kItemBundleOpen = 0x24,
    kNpcEvent = 0x25,
    kItemBundleTake = 0x26,
    kPointChange = 0x28,
    kUserStateChange = 0x29,
    kUserLookChange = 0x2D,
    kClassChange = 0x34,
    kItemDurabilityChange = 0x38,
    kRepairNpcEvent = 0x3A,
    kItemRepair = 0x3B,
    kItemCountChange = 0x3D,
    kItemDestroy = 0x3F,
    kWareHouse = 0x45,
    kGoldChange = 0x4A,
    kWarpList = 0x4B,
    kCorpse = 0x4E,
    kWeightChange = 0x54,
    kItemUpgrade = 0x5B,
};

// Entries in the warehouse packet, which carries no count of its own.
constexpr int kWareSlots = 192;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// Passes pointer and size together, so zero bytes inside the payload are kept. No length is
// written in front: the reader must know where the appended bytes end.
void Append(fixtures::BinaryWriter& w, const Bytes& b)
{
    w.Bytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A string behind a u8 length, the length announced as given (or the true one).
void ShortString(fixtures::BinaryWriter& w, const std::string& s, std::optional<std::uint8_t> declared)
{
    // Only the announced length changes, the text is written whole either way. "user" with 9
    // declared gives 9 and then four characters, so a reader runs on into the next fields. The
    // true length is narrowed to a byte and matches the text up to 255 characters.
    w.U8(declared.value_or(static_cast<std::uint8_t>(s.size()))).Bytes(s);
}

// The same with an i16 length, as the warp and item names have it. The two forms can't be swapped,
// since the prefix width shifts everything behind it.
void WideString(fixtures::BinaryWriter& w, const std::string& s, std::optional<std::int16_t> declared)
{
    w.I16(declared.value_or(static_cast<std::int16_t>(s.size()))).Bytes(s);
}

// Fills places in a layout that the descriptions have no field for. The zeros still count for the
// offsets of all later fields.
void Skip(fixtures::BinaryWriter& w, int n)
{
    for (int i = 0; i < n; ++i)
        w.U8(0);
}

// Opcode, i16 count, then the ids. Ids 7 and 8 with 5 declared give a count of 5 followed by just
// four bytes.
Bytes IdList(std::uint8_t opcode, const std::vector<std::int16_t>& ids, std::optional<std::int16_t> declared)
{
    fixtures::BinaryWriter w;
    w.U8(opcode).I16(declared.value_or(static_cast<std::int16_t>(ids.size())));
    for (std::int16_t id : ids)
        w.I16(id);
    return ToBytes(w);
}

// The client's counterpart of IdList: the count is unsigned and always the number of ids given.
Bytes Request(std::uint8_t opcode, const std::vector<std::int16_t>& ids)
{
    fixtures::BinaryWriter w;
    w.U8(opcode).U16(static_cast<std::uint16_t>(ids.size()));
    for (std::int16_t id : ids)
        w.I16(id);
    return ToBytes(w);
}

// 11 bytes: item 4, durability 2, count 2 and three zeros. Warehouse slots lack the zeros and so
// are not written with this.
void Slot(fixtures::BinaryWriter& w, const SlotDesc& s)
{
    w.U32(s.itemId).I16(s.durability).I16(s.count);
    Skip(w, 3);
}

} // namespace

Bytes Cut(Bytes payload, std::size_t keep)
{
    // The size check is needed because resize would otherwise pad a shorter payload with zeros up
    // to keep.
    if (payload.size() > keep)
        payload.resize(keep);
    return payload;
}

Bytes UserRecord(const UserRecordDesc& r)
{
    // The two length bytes are the only guide to the variable parts, so a wrong declared length
    // displaces all that follows. The default description gives 99 + 4 + 0 = 103 bytes.
    fixtures::BinaryWriter w;
    w.I16(r.id);
    ShortString(w, r.name, r.declaredNameLength);
    w.U8(r.nation).I16(r.clanId).U8(r.clanDuty);
    Skip(w, 2);
    ShortString(w, r.clanName, r.declaredClanNameLength);
    w.U8(r.clanGrade).U8(r.clanRanking).I16(r.clanSymbolVersion).I16(r.cloak);
    w.U8(r.level).U8(r.race).U16(r.classCode).U16(r.x10).U16(r.z10).I16(r.y10);
    w.U8(r.face).U8(r.hair).U8(r.posture).U32(r.sizeState).U8(r.partySeeking).U8(r.authority);
    Skip(w, 5);
    w.U8(r.rank).U8(r.rankPlace1).U8(r.rankPlace2);
    // All eight places are written, empty ones as zeros, at 7 bytes each: 4 + 2 + 1, together 56.
    for (const WornItem& item : r.equipment) {
        w.U32(item.itemId).I16(item.durability);
        Skip(w, 1);
    }
    return ToBytes(w);
}

// The kind is not checked. Kind 2 belongs to UserOut, where an id stands in place of the record.
Bytes UserIn(const UserRecordDesc& r, std::uint8_t kind)
{
    fixtures::BinaryWriter w;
    w.U8(kUserInOut).U8(kind);
    Append(w, UserRecord(r));
    return ToBytes(w);
}

Bytes UserOut(std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kUserInOut).U8(2).I16(id);
    return ToBytes(w);
}

Bytes RegionUserList(const std::vector<std::int16_t>& ids, std::optional<std::int16_t> declaredCount)
{
    return IdList(kRegionUserList, ids, declaredCount);
}

Bytes RegionUserInfo(const std::vector<UserRecordDesc>& users, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kRegionUserInfo).I16(declaredCount.value_or(static_cast<std::int16_t>(users.size())));
    // Records follow each other without separators or sizes. Each one's end comes from its name
    // lengths, so one false length also misplaces the records after it. Two default users take 3 +
    // 2 x 103 = 209 bytes.
    for (const UserRecordDesc& u : users)
        Append(w, UserRecord(u));
    return ToBytes(w);
}

Bytes Corpse(std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kCorpse).I16(id);
    return ToBytes(w);
}

Bytes NPCRecord(const NPCRecordDesc& r)
{
    fixtures::BinaryWriter w;
    w.I16(r.id).I16(r.resourceId);
    // These five zeros and the five at the end are part of the fixed 38 bytes; with the default
    // name "npc" the record is 41 long.
    Skip(w, 5);
    w.I16(r.scale100).U32(r.rightHand).U32(r.leftHand);
    ShortString(w, r.name, r.declaredNameLength);
    w.U8(r.nation).U8(r.level).U16(r.x10).U16(r.z10).I16(r.y10).U32(r.objectState).U8(r.kind);
    Skip(w, 5);
    return ToBytes(w);
}

Bytes NPCIn(const NPCRecordDesc& r)
{
    fixtures::BinaryWriter w;
    w.U8(kNPCInOut).U8(1);
    Append(w, NPCRecord(r));
    return ToBytes(w);
}

// Kind 1 announces a full record, which NPCIn writes; here only the id follows, whatever the kind.
Bytes NPCOut(std::int16_t id, std::uint8_t kind)
{
    fixtures::BinaryWriter w;
    w.U8(kNPCInOut).U8(kind).I16(id);
    return ToBytes(w);
}

Bytes NPCMove(std::int16_t id, std::uint16_t x10, std::uint16_t z10, std::int16_t speed10)
{
    fixtures::BinaryWriter w;
    w.U8(kNPCMove).I16(id).U16(x10).U16(z10);
    // Two zeros stand where UserMove has its height, so the speed lies at the same offset in both
    // packets.
    Skip(w, 2);
    w.I16(speed10);
    return ToBytes(w);
}

Bytes RegionNPCList(const std::vector<std::int16_t>& ids, std::optional<std::int16_t> declaredCount)
{
    return IdList(kRegionNPCList, ids, declaredCount);
}

Bytes RegionNPCInfo(const std::vector<NPCRecordDesc>& npcs, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kRegionNPCInfo).I16(declaredCount.value_or(static_cast<std::int16_t>(npcs.size())));
    for (const NPCRecordDesc& n : npcs)
        Append(w, NPCRecord(n));
    return ToBytes(w);
}

Bytes Attack(std::uint8_t type, std::uint8_t result, std::int16_t attacker, std::int16_t target)
{
    fixtures::BinaryWriter w;
    w.U8(kAttack).U8(type).U8(result).I16(attacker).I16(target);
    return ToBytes(w);
}

Bytes Dead(std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kDead).I16(id);
    return ToBytes(w);
}

Bytes Regeneration(std::uint16_t x10, std::uint16_t z10, std::int16_t y10)
{
    fixtures::BinaryWriter w;
    w.U8(kRegeneration).U16(x10).U16(z10).I16(y10);
    return ToBytes(w);
}

Bytes TargetHP(std::int16_t id, std::uint8_t barMode, std::int32_t hpMax, std::int32_t hp, std::int16_t change)
{
    fixtures::BinaryWriter w;
    w.U8(kTargetHP).I16(id).U8(barMode).I32(hpMax).I32(hp).I16(change);
    return ToBytes(w);
}

Bytes UserMove(std::int16_t id, std::uint16_t x10, std::uint16_t z10, std::int16_t y10, std::int16_t speed10,
               std::optional<std::uint8_t> flag)
{
    fixtures::BinaryWriter w;
    w.U8(kUserMove).I16(id).U16(x10).U16(z10).I16(y10).I16(speed10);
    // An absent flag shortens the packet from 12 to 11 bytes; a flag of 0 is still written and is
    // not the same as none.
    if (flag)
        w.U8(*flag);
    return ToBytes(w);
}

Bytes Rotation(std::int16_t id, std::int16_t yaw100)
{
    fixtures::BinaryWriter w;
    w.U8(kRotation).I16(id).I16(yaw100);
    return ToBytes(w);
}

Bytes UserLookChange(std::int16_t id, std::uint8_t position, std::uint32_t itemId, std::int16_t durability)
{
    fixtures::BinaryWriter w;
    w.U8(kUserLookChange).I16(id).U8(position).U32(itemId).I16(durability);
    return ToBytes(w);
}

Bytes UserStateChange(std::int16_t id, std::uint8_t kind, std::uint32_t value)
{
    fixtures::BinaryWriter w;
    w.U8(kUserStateChange).I16(id).U8(kind).U32(value);
    return ToBytes(w);
}

Bytes MyInfoAll(const MyInfoDesc& r)
{
    fixtures::BinaryWriter w;
    // Unlike UserRecord, this includes the opcode, so it is a complete packet. Both strings
    // announce their true lengths here; use Cut for a short one.
    w.U8(kMyInfoAll).I16(r.id);
    ShortString(w, r.name, std::nullopt);
    w.U16(r.x10).U16(r.z10).I16(r.y10).U8(r.nation).U8(r.race).U16(r.classCode).U8(r.face).U8(r.hair);
    w.U8(r.rank).U8(r.rank2).U8(r.level).U8(r.statPoints).U32(r.expNeeded).U32(r.exp);
    w.I32(r.realmPoints).I32(r.realmPoints2).U8(r.kept);
    w.I16(r.clanId).U8(r.clanDuty);
    Skip(w, 2);
    w.U8(r.clanKind);
    ShortString(w, r.clanName, std::nullopt);
    w.U8(r.clanGrade).U8(r.clanRanking).I16(r.clanSymbolVersion).I16(r.cloak);
    w.I16(r.hpMax).I16(r.hp).I16(r.mpMax).I16(r.mp).U16(r.weightMax).U16(r.weight);
    // Stats and bonuses alternate: stats 60, 70 with bonuses 5, 0 begin as 60 5 70 0. One index
    // runs over both arrays, so they must keep the same size.
    for (std::size_t i = 0; i < r.stats.size(); ++i)
        w.U8(r.stats[i]).U8(r.statBonuses[i]);
    w.I16(r.attack).I16(r.defence);
    for (std::uint8_t v : r.resistances)
        w.U8(v);
    w.U32(r.gold).U8(r.authority).U8(r.rankPlace1).U8(r.rankPlace2);
    for (std::uint8_t v : r.skillPoints)
        w.U8(v);
    // Equipment comes first, then the bag, with no count before either. The 14 + 28 slots take 42
    // x 11 = 462 bytes, and changing an array's size changes the packet's layout.
    for (const SlotDesc& s : r.equipment)
        Slot(w, s);
    for (const SlotDesc& s : r.bag)
        Slot(w, s);
    Skip(w, 9);
    return ToBytes(w);
}

Bytes AbilityChange(std::uint8_t result, const AbilityDesc& a)
{
    fixtures::BinaryWriter w;
    w.U8(kAbilityChange).U8(result);
    // Result 0 ends after two bytes and ignores the description. Any other result gives 34 bytes:
    // 2 + 10 + 5 x 2 + 6 x 2.
    if (result == 0)
        return ToBytes(w);
    w.I16(a.attack).I16(a.defence).I16(a.weightMax).I16(a.hpMax).I16(a.mpMax);
    // Bonuses and resistances are 16 bits wide here but 8 bits in MyInfoAll.
    for (std::uint16_t v : a.statBonuses)
        w.U16(v);
    for (std::uint16_t v : a.resistances)
        w.U16(v);
    return ToBytes(w);
}

Bytes WeightChange(std::int16_t weight)
{
    fixtures::BinaryWriter w;
    w.U8(kWeightChange).I16(weight);
    return ToBytes(w);
}

Bytes LevelChange(const LevelDesc& l)
{
    fixtures::BinaryWriter w;
    w.U8(kLevelChange).I16(l.id).U8(l.level).U8(l.statPoints).U8(l.skillPoints).I32(l.expNeeded).I32(l.exp);
    w.I16(l.hpMax).I16(l.hp).I16(l.mpMax).I16(l.mp).I16(l.weightMax).I16(l.weight);
    return ToBytes(w);
}

// Shares the opcode with LevelChange but ends after 4 bytes, where the full form has 26.
Bytes LevelChangeOther(std::int16_t id, std::uint8_t level)
{
    fixtures::BinaryWriter w;
    w.U8(kLevelChange).I16(id).U8(level);
    return ToBytes(w);
}

Bytes PointChange(std::uint8_t stat, std::int16_t value, std::int16_t hpMax, std::int16_t mpMax, std::int16_t attack,
                  std::uint16_t weightMax)
{
    fixtures::BinaryWriter w;
    w.U8(kPointChange).U8(stat).I16(value).I16(hpMax).I16(mpMax).I16(attack).U16(weightMax);
    return ToBytes(w);
}

Bytes GoldChange(std::uint8_t kind, std::int32_t amount, std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    w.U8(kGoldChange).U8(kind).I32(amount).U32(gold);
    return ToBytes(w);
}

Bytes ItemBundleDrop(std::int16_t id, std::uint32_t bundle)
{
    fixtures::BinaryWriter w;
    w.U8(kItemBundleDrop).I16(id).U32(bundle);
    return ToBytes(w);
}

Bytes ItemBundleOpen(const std::array<LootDesc, 6>& slots)
{
    fixtures::BinaryWriter w;
    w.U8(kItemBundleOpen);
    // Always six entries of 6 bytes without a count, 37 bytes with the opcode; unused ones go out
    // as zeros.
    for (const LootDesc& s : slots)
        w.U32(s.itemId).I16(s.count);
    return ToBytes(w);
}

Bytes NpcEvent(std::uint32_t shopList)
{
    fixtures::BinaryWriter w;
    w.U8(kNpcEvent).U32(shopList);
    return ToBytes(w);
}

Bytes RepairNpcEvent(std::uint32_t shopList)
{
    fixtures::BinaryWriter w;
    w.U8(kRepairNpcEvent).U32(shopList);
    return ToBytes(w);
}

Bytes ShopRefused(std::uint8_t reason) { return {kItemTradeResult, 0, reason}; }

Bytes ShopDone(std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    w.U8(kItemTradeResult).U8(1).U32(gold);
    return ToBytes(w);
}

// The cast is needed because a choice made at run time is an int, which a braced byte list would
// reject as narrowing.
Bytes ShopPaneMove(bool accepted) { return {kItemTradeResult, std::uint8_t(accepted ? 3 : 4)}; }

Bytes ItemBundleTake(std::uint8_t result, std::uint8_t bagSlot, std::uint32_t itemId, std::int16_t count,
                     std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    w.U8(kItemBundleTake).U8(result);
    // The result decides the layout: 1 and 5 give 14 bytes, 2 leaves out the count and gives 12.
    // Other results stop after two bytes and drop the remaining arguments; result 3 with its item
    // and name comes from ItemBundleTakeName.
    if (result == 1 || result == 5)
        w.U8(bagSlot).U32(itemId).I16(count).U32(gold);
    else if (result == 2)
        w.U8(bagSlot).U32(itemId).U32(gold);
    return ToBytes(w);
}

Bytes ItemBundleTakeName(std::uint32_t itemId, const std::string& name, std::optional<std::int16_t> declaredLength)
{
    fixtures::BinaryWriter w;
    w.U8(kItemBundleTake).U8(3).U32(itemId);
    WideString(w, name, declaredLength);
    return ToBytes(w);
}

Bytes ItemDurabilityChange(std::uint8_t position, std::int16_t durability)
{
    fixtures::BinaryWriter w;
    w.U8(kItemDurabilityChange).U8(position).I16(durability);
    return ToBytes(w);
}

Bytes ItemRepair(std::uint8_t result, std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    w.U8(kItemRepair).U8(result).U32(gold);
    return ToBytes(w);
}

Bytes ItemCountChange(const std::vector<CountDesc>& entries, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kItemCountChange).I16(declaredCount.value_or(static_cast<std::int16_t>(entries.size())));
    // 13 bytes an entry. The count is 32 bits wide here, unlike the 16-bit counts of the slot
    // records.
    for (const CountDesc& e : entries)
        w.U8(e.area).U8(e.slot).U32(e.itemId).U32(e.count).U8(e.flag).U16(e.durability);
    return ToBytes(w);
}

Bytes ItemDestroy(std::uint8_t result) { return {kItemDestroy, result}; }

Bytes WareHouseOpen(std::uint32_t gold, const std::vector<WareSlot>& slots)
{
    fixtures::BinaryWriter w;
    w.U8(kWareHouse).U8(1).U8(0).U32(gold);
    for (int i = 0; i < kWareSlots; ++i) {
        // Missing slots are filled with zeros and slots past 192 are left out, so the packet is
        // always 7 + 192 x 8 = 1543 bytes. With three slots given, 189 empty ones follow.
        const WareSlot s = std::size_t(i) < slots.size() ? slots[std::size_t(i)] : WareSlot{};
        w.U32(s.itemId).I16(s.durability).I16(s.count);
    }
    return ToBytes(w);
}

Bytes WareHouseResult(std::uint8_t sub, std::uint8_t result) { return {kWareHouse, sub, result}; }
Bytes WareHouseInn() { return {kWareHouse, 16}; }

Bytes UpgradeSelect(std::int16_t npcId)
{
    fixtures::BinaryWriter w;
    w.U8(kItemUpgrade).U8(1).I16(npcId);
    return ToBytes(w);
}

// The rest is copied behind the sub without a length or a check, so the caller must supply the
// layout that fits the sub.
Bytes ItemUpgrade(std::uint8_t sub, const Bytes& rest)
{
    fixtures::BinaryWriter w;
    w.U8(kItemUpgrade).U8(sub);
    Append(w, rest);
    return ToBytes(w);
}

Bytes WarpList(const std::vector<WarpDesc>& entries, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kWarpList).U8(1).I16(declaredCount.value_or(static_cast<std::int16_t>(entries.size())));
    for (const WarpDesc& e : entries) {
        // An entry is 20 bytes plus both texts. A false text length shifts the price and position
        // behind it, and the entries after it.
        w.I16(e.id);
        WideString(w, e.name, e.declaredNameLength);
        WideString(w, e.agreement, e.declaredTextLength);
        w.I16(e.value1).I16(e.value2).I32(e.price).I16(e.x10).I16(e.z10).I16(e.y10);
    }
    return ToBytes(w);
}

Bytes WarpResult(std::uint8_t code, std::optional<std::uint8_t> value)
{
    Bytes b{kWarpList, 2, code};
    // The value is added whenever one is given, whatever the code, so the caller must pair them.
    if (value)
        b.push_back(*value);
    return b;
}

Bytes RepointMenu() { return {kClassChange, 1}; }
Bytes ClassPromotion(std::uint8_t result) { return {kClassChange, 2, result}; }

Bytes StatReset(std::uint8_t result, std::uint32_t gold, const StatResetDesc& v)
{
    fixtures::BinaryWriter w;
    w.U8(kClassChange).U8(3).U8(result).U32(gold);
    // Result 1 adds 20 bytes to the 7 before it; for other results the values are ignored, but the
    // gold is still sent.
    if (result == 1) {
        for (std::int16_t s : v.stats)
            w.I16(s);
        w.I16(v.hpMax).I16(v.mpMax).I16(v.attack).U16(v.weightMax).I16(v.statPoints);
    }
    return ToBytes(w);
}

Bytes SkillReset(std::uint8_t result, std::uint32_t gold, std::uint8_t skillPoints)
{
    fixtures::BinaryWriter w;
    w.U8(kClassChange).U8(4).U8(result).U32(gold);
    // The points are a single byte and are sent for result 1 only: 8 bytes, otherwise 7.
    if (result == 1)
        w.U8(skillPoints);
    return ToBytes(w);
}

Bytes RepointPrice(std::uint32_t price)
{
    fixtures::BinaryWriter w;
    w.U8(kClassChange).U8(5).U32(price);
    return ToBytes(w);
}

Bytes ClassChanged(std::uint16_t classCode, std::uint16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kClassChange).U8(6).U16(classCode).U16(id);
    return ToBytes(w);
}

Bytes RegionUserInfoRequest(const std::vector<std::int16_t>& ids) { return Request(kRegionUserInfo, ids); }
Bytes RegionNPCInfoRequest(const std::vector<std::int16_t>& ids) { return Request(kRegionNPCInfo, ids); }

// The same opcode as Regeneration, but with one fixed byte in place of the position.
Bytes RevivalRequest() { return {kRegeneration, 0x01}; }

// The id directly follows the opcode; the server's warp packets have a sub byte of 1 or 2 there.
Bytes WarpSelect(std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kWarpList).I16(id);
    return ToBytes(w);
}

} // namespace testserver::world
