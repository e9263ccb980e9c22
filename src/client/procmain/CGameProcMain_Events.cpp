// Trade, skill, skill-point and object-event packets.
//
// Skill points (0x32): [u8 index][u8 points], index 0 the free points, 1..8 the eight trees. The server
// answers a spend it refuses with the tree's true count; the tree's button took the free point already,
// so the answer gives it back.
// Object event (0x33): [u8 kind][u8 result], kinds 1..4 then [i16 NPC id][u8 state]: doors (1), gates (2),
// levers (3) and objects shown or hidden (4) of the zone; kinds 0 and 5 are notices.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/texts/Texts.h"
#include "client/net/Packet.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/PlayerHost.h"
#include "client/procmain/ObjectNpcState.h"
#include "client/skills/CUISkillTreeDlg.h"

namespace {

constexpr std::uint32_t kEventColour = 0xFF00FF00;

enum ObjectEventKind : std::uint8_t { kNotice = 0, kDoor = 1, kGate = 2, kLever = 3, kShowHide = 4, kRefused = 5 };

void EventText(int text) { ThePlayerHost().AddMessage(GetText(text), kEventColour); }

// The line an object's new state shows (0: none).
int ObjectEventText(std::uint8_t kind, std::uint8_t state, std::int32_t eventId)
{
    switch (kind) {
    case kDoor: return state == 1 ? 1802 : 1801;
    case kGate:
        if (IsReversedGate(eventId))
            return 0;
        return state == 1 ? 1802 : 1801;
    case kLever: return state == 1 ? 2801 : state == 0 ? 1801 : 2802;
    case kShowHide: return state == 0 ? 1801 : 0;
    default: return 0;
    }
}

} // namespace

void CGameProcMain::MsgRecv_SkillChange(Packet& packet)
{
    const std::uint8_t index = packet.ReadUInt8();
    const std::uint8_t points = packet.ReadUInt8();
    CUISkillTreeDlg* tree = m_pUISkillTreeDlg;
    if (!tree || index >= CUISkillTreeDlg::kPointCounters)
        return;
    tree->skillPoints[index] = points;
    tree->skillPoints[0] += 1;
    tree->InitIconUpdate();
}

void CGameProcMain::MsgRecv_ObjectEvent(Packet& packet)
{
    const std::uint8_t kind = packet.ReadUInt8();
    const std::uint8_t result = packet.ReadUInt8();
    if (kind == kNotice) {
        if (result == 1)
            EventText(1001);
        return;
    }
    if (kind == kRefused) {
        if (result == 0)
            EventText(1004);
        return;
    }
    if (kind > kRefused)
        return;
    const std::int16_t id = packet.ReadInt16();
    const std::uint8_t state = packet.ReadUInt8();
    CPlayerNPC* npc = OtherPlayerMgr ? OtherPlayerMgr->NPCGetByID(id, false) : nullptr;
    if (!npc || npc->m_eState == PSA_DEAD)
        return;
    auto* shape = dynamic_cast<CR4ShapeExtra*>(npc->m_pShapeExtraRef);
    if (!shape) {
        ThePlayerHost().AddMessage("Object Event - invalid object!!", kEventColour);
        return;
    }
    ApplyObjectEvent(*shape, kind, state);
    if (const int text = ObjectEventText(kind, state, shape->m_iObjectId))
        EventText(text);
}

void CGameProcMain::MsgRecv_PerTrade(Packet& packet)
{
    if (m_pSubProcPerTrade)
        m_pSubProcPerTrade->MsgRecv_PerTrade(packet);
}

void CGameProcMain::MsgRecv_MagicProcess(Packet& packet)
{
    if (m_pMagicSkillMng)
        m_pMagicSkillMng->MsgRecv_MagicProcess(packet);
}
