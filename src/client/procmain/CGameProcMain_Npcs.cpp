// NPCs and object NPCs: records, region lists, leaving and moving.
//
// NPC record (0x0A kind 1; 0x1D in batches), 38 + n bytes:
//   i16 id | i16 resource id | 5 skipped | i16 scale*100 | u32 right-hand item | u32 left-hand item | u8 n |
//   n name | u8 nation | u8 level | u16 x*10 | u16 z*10 | i16 y*10 | u32 object state | u8 kind | 5 skipped
// NPC move (0x0B): i16 id | u16 x*10 | u16 z*10 | 2 skipped | i16 speed*10
#include "client/procmain/CGameProcMain.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/entries/ItemSlot.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/procmain/ObjectNpcState.h"

#include <fmt/format.h>

namespace {

constexpr std::uint32_t kSameNationNPC = 0xFFC0C0FF, kOtherNationNPC = 0xFFFF8080, kMissingLooks = 0xFFFF00FF;
constexpr std::int32_t kNPCAuthority = 3;
constexpr float kPi = 3.14159265f;

// The NPC looks table's first row (lowest key); null for an empty table.
const __TABLE_PLAYER_LOOKS* FirstLooks()
{
    const CR4TableBase<__TABLE_PLAYER_LOOKS>& table = Tables().NpcLooks;
    return table.Empty() ? nullptr : &table.Rows().begin()->second;
}

// Builds a normal NPC's model: the looks row, its scale, its six default parts (unless the row names a
// whole model) and the items in its hands.
void BuildModel(CPlayerNPC& npc, const __TABLE_PLAYER_LOOKS& looks, const NPCRecord& r)
{
    npc.InitChr(&looks);
    const float s = float(r.scale100) / 100.0f;
    npc.m_fScaleTarget = npc.m_fScale = s;
    npc.Model().SetScale(s, s, s);
    if (TableCol::LooksCharacterFile(looks).empty())
        for (int part = 0; part < CPlayerBase::kParts; ++part)
            npc.SetPart(part, TableCol::LooksPartFile(looks, part), nullptr, nullptr);
    const std::uint32_t hands[2] = {r.rightHand, r.leftHand};
    for (int plug = 0; plug < 2; ++plug) {
        const __TABLE_ITEM_BASIC* basic = nullptr;
        const __TABLE_ITEM_EXT* ext = nullptr;
        if (hands[plug] == 0 || !FindItemRows(hands[plug], basic, ext))
            continue;
        std::string file;
        std::uint8_t partIndex = 255, plugKind = 255;
        CGameBase::BuildItemFileNames(basic, ext, &file, nullptr, partIndex, plugKind,
                                      OwnPlayer ? OwnPlayer->m_eRace : -1);
        npc.SetPlug(plug, file, basic, ext);
    }
}

// A line in the message window in magenta and in the log.
void ReportLooks(const char* what, const NPCRecord& r)
{
    const std::string line = fmt::format("{} NPC In : [Name({}), ResourceID({})]", what, r.name, r.resourceId);
    ThePlayerHost().AddMessage(line, kMissingLooks);
    CLogWriter::Write(line);
}

void LogNoResource(const NPCRecord& r)
{
    WriteLog("No Resource NPC In : [Name({}), ResourceID({})]", r.name, r.resourceId);
}

// A model from the looks row, or the "No Resource" line without one.
void BuildFrom(CPlayerNPC& npc, const __TABLE_PLAYER_LOOKS* looks, const NPCRecord& r)
{
    if (looks)
        BuildModel(npc, *looks, r);
    else
        LogNoResource(r);
}

// A normal NPC from the looks row of its resource id; when that is missing, from the first row with the
// magenta line.
void BuildFromLooks(CPlayerNPC& npc, const NPCRecord& r)
{
    const __TABLE_PLAYER_LOOKS* looks = Tables().NpcLooks.Find(std::uint32_t(std::int32_t(r.resourceId)));
    if (!looks) {
        looks = FirstLooks();
        if (looks)
            ReportLooks("Normal", r);
    }
    BuildFrom(npc, looks, r);
}

// An object NPC whose placed object is missing: its resource id names an object, not looks, so it is
// built from the first row, with the line that points at the zone's data.
void BuildWithoutObject(CPlayerNPC& npc, const NPCRecord& r)
{
    const __TABLE_PLAYER_LOOKS* looks = FirstLooks();
    if (looks)
        ReportLooks("Object", r);
    BuildFrom(npc, looks, r);
}

} // namespace

bool CGameProcMain::MsgRecv_NPCIn(Packet& packet)
{
    NPCRecord& r = m_NPCRecord;
    ReadNPCRecord(packet, r);
    if (!OtherPlayerMgr)
        return false;
    const __Vector3 at{r.position.x, RecordHeight(r.position), r.position.z};
    if (CPlayerNPC* existing = OtherPlayerMgr->NPCGetByID(r.id, false)) {
        WriteLog("NPC In - Duplicated ID ({}, {}) Pos({:.2f},{:.2f},{:.2f})", r.id, r.name, at.x, at.y, at.z);
        existing->Action(PSA_STAND, false, nullptr, true);
        existing->m_fTimeDead = 0.0f;
        existing->SetPosition(at);
        existing->m_fGroundHeight = at.y;
        return false;
    }

    auto created = std::make_unique<CPlayerNPC>();
    CPlayerNPC& npc = *created;
    const std::uint8_t ownNation = OwnPlayer ? OwnPlayer->m_eNation : 0;
    npc.SetIDAndName(r.id, r.name, r.nation == ownNation ? kSameNationNPC : kOtherNationNPC);
    npc.m_eNation = r.nation;
    npc.m_eRace = CPlayerBase::kRaceMonster;
    npc.m_iLevel = r.level;
    npc.m_iAuthority = kNPCAuthority;
    OtherPlayerMgr->AddNPC(std::move(created));

    if (r.kind == 0) {
        BuildFromLooks(npc, r);
    } else {
        CR4WorldBase* world = ThePlayerHost().World();
        CR4Shape* shape = world ? world->GetShapeById(r.resourceId) : nullptr;
        if (!shape) {
            BuildWithoutObject(npc, r);
        } else if (auto* turning = dynamic_cast<CR4ShapeExtra*>(shape)) {
            npc.m_pShapeExtraRef = turning;
            turning->m_bVisible = true;
            SetObjectNpcState(*turning, r.objectState);
        } else {
            LogNoResource(r);
        }
    }

    npc.SetPosition(at);
    npc.m_fGroundHeight = at.y;
    npc.m_vPosDest = at;
    npc.m_fYawNext = WrapAngle(float(R4Rand() % 360) * kPi / 180.0f);
    npc.Action(PSA_STAND, false, nullptr, true);
    npc.ActionMove(PSM_STOP);
    return true;
}

void CGameProcMain::MsgRecv_NPCInOut(Packet& packet)
{
    if (packet.ReadUInt8() == 1) {
        MsgRecv_NPCIn(packet);
        return;
    }
    const std::int32_t id = packet.ReadInt16();
    if (OtherPlayerMgr && OtherPlayerMgr->NPCGetByID(id, false))
        OtherPlayerMgr->DeleteNPC(id);
}

void CGameProcMain::MsgRecv_RegionNPCInfo(Packet& packet)
{
    const int count = RegionCount(packet, "영역정보 받기오류 - NPC 갯수 {}");
    for (int i = 0; i < count; ++i)
        MsgRecv_NPCIn(packet);
}

void CGameProcMain::MsgRecv_RegionNPCList(Packet& packet)
{
    if (packet.Remaining() < 2)
        return;
    const int count = RegionCount(packet, "영역정보 요청 오류 - NPC 갯수 {}");
    if (count == 0)
        return;
    m_RegionIds.clear();
    for (int i = 0; i < count; ++i)
        m_RegionIds.push_back(packet.ReadInt16());
    if (!OtherPlayerMgr)
        return;
    OtherPlayerMgr->KeepListedNPCs(m_RegionIds, m_UnknownIds);
    if (!m_UnknownIds.empty())
        MsgSend_RegionNPCInfoRequest(m_UnknownIds);
}

void CGameProcMain::MsgRecv_NPCMove(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const float x = float(packet.ReadUInt16()) / 10.0f;
    const float z = float(packet.ReadUInt16()) / 10.0f;
    packet.ReadUInt16();
    const float speed = float(packet.ReadInt16()) / 10.0f;
    CPlayerNPC* npc = OtherPlayerMgr ? OtherPlayerMgr->NPCGetByID(id, true) : nullptr;
    if (!npc) {
        m_UnknownIds.assign(1, id);
        MsgSend_RegionNPCInfoRequest(m_UnknownIds);
        return;
    }
    npc->MoveTo(x, TerrainHeight(x, z, npc->Position().y), z, speed, speed > 0.0f);
}
