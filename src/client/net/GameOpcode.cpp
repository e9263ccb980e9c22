/*
 * Turns an opcode byte into a printable name. The list of known opcodes is spread at compile time
 * into a table with one slot for each byte value, so a lookup is a single index with no search.
 * Opcodes absent from the list read as "Unknown".
 */
#include "client/net/GameOpcode.h"

#include <array>

namespace {

struct Entry {
    GameOpcode code;
    const char* name;
};

// Takes code and text from the same token, so the two cannot drift apart, and a name that is not
// in GameOpcode fails to compile.
#define WF_OPCODE(name) Entry{GameOpcode::name, #name}
// A new opcode must be added here too, or its name stays "Unknown". The order matters only if two
// enumerators share a value: the later entry then wins.
constexpr Entry kNames[] = {
    WF_OPCODE(GameServerLogIn), WF_OPCODE(NewCharacter), WF_OPCODE(DeleteCharacter),
    WF_OPCODE(CharacterSelect), WF_OPCODE(NationSelect), WF_OPCODE(UserMove), WF_OPCODE(UserInOut),
    WF_OPCODE(Attack), WF_OPCODE(Rotation), WF_OPCODE(NPCInOut), WF_OPCODE(NPCMove),
    WF_OPCODE(CharacterList), WF_OPCODE(GameStart), WF_OPCODE(MyInfo_All), WF_OPCODE(Chat), WF_OPCODE(Dead),
    WF_OPCODE(Regeneration), WF_OPCODE(Time), WF_OPCODE(Weather), WF_OPCODE(RegionUserList),
    WF_OPCODE(RegionUserInfo), WF_OPCODE(MyInfo_HP), WF_OPCODE(MyInfo_MP), WF_OPCODE(MyInfo_Exp),
    WF_OPCODE(LevelChange), WF_OPCODE(RegionNPCList), WF_OPCODE(RegionNPCInfo), WF_OPCODE(Warp),
    WF_OPCODE(MyInfo_AbilityChange), WF_OPCODE(ItemTradeResult), WF_OPCODE(TargetHP),
    WF_OPCODE(ItemBundleDrop), WF_OPCODE(ItemBundleOpen), WF_OPCODE(NpcEvent), WF_OPCODE(ItemBundleTake),
    WF_OPCODE(ZoneChange), WF_OPCODE(PointChange), WF_OPCODE(UserStateChange), WF_OPCODE(MyInfo_RealmPoint),
    WF_OPCODE(VersionCheck), WF_OPCODE(UserLookChange), WF_OPCODE(Notice), WF_OPCODE(PartyOrForce),
    WF_OPCODE(PerTrade), WF_OPCODE(MagicProcess), WF_OPCODE(SkillChange), WF_OPCODE(ObjectEvent),
    WF_OPCODE(ClassChange), WF_OPCODE(ChatSelectTarget), WF_OPCODE(CountQuery),
    WF_OPCODE(ItemDurabilityChange), WF_OPCODE(RepairNpcEvent), WF_OPCODE(ItemRepair), WF_OPCODE(Clan),
    WF_OPCODE(ItemCountChange), WF_OPCODE(ClanList), WF_OPCODE(ItemDestroy), WF_OPCODE(CompressedPacket),
    WF_OPCODE(PacketBundle), WF_OPCODE(WareHouse), WF_OPCODE(ServerChange), WF_OPCODE(FriendStatus),
    WF_OPCODE(GoldChange), WF_OPCODE(WarpList), WF_OPCODE(Corpse), WF_OPCODE(PartyBBS), WF_OPCODE(TradeBBS),
    WF_OPCODE(KickOldSession), WF_OPCODE(WeightChange), WF_OPCODE(QuestMenu), WF_OPCODE(QuestTalk),
    WF_OPCODE(ItemUpgrade), WF_OPCODE(ZoneAbility), WF_OPCODE(QuestStart), WF_OPCODE(PowerUpStore),
    WF_OPCODE(Events), WF_OPCODE(DropInfo), WF_OPCODE(AutoLoot), WF_OPCODE(AccountLogIn),
    WF_OPCODE(AccountLogInAlt), WF_OPCODE(ServerList), WF_OPCODE(LogInNotice), WF_OPCODE(DebugText),
};
#undef WF_OPCODE

constexpr std::array<const char*, 256> BuildTable()
{
    std::array<const char*, 256> table{};
    // Every slot gets a string before the known ones are set, so no lookup can return a null
    // pointer.
    for (auto& name : table)
        name = "Unknown";
    for (const Entry& e : kNames)
        table[static_cast<std::uint8_t>(e.code)] = e.name;
    return table;
}

constexpr auto kTable = BuildTable();

} // namespace

// Any argument is in range, as a byte cannot pass 255 and the table has 256 slots. The result
// points to a string literal, so callers may keep it and must not free it.
const char* GameOpcodeName(std::uint8_t opcode)
{
    return kTable[opcode];
}
