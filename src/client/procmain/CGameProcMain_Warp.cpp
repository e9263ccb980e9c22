// The warp list of a warp keeper and the choice of a destination; class promotion and the paid re-point
// of stats or skills.
//
//   0x4B sub 1: i16 n, n x (i16 id | i16 a | a name | i16 b | b agreement | i16 value 1 | i16 value 2 |
//               i32 price | i16 x*10 | i16 z*10 | i16 y*10); sub 2: u8 code, code 2 adds u8 value
//   0x4B sent:  i16 destination id
//   0x34 sub 1: the re-point menu; 2 u8 result (promotion); 3 u8 result | u32 gold, and on result 1
//               5 x i16 stats | i16 HP maximum | i16 MP maximum | i16 attack | u16 weight maximum |
//               i16 stat points; 4 u8 result | u32 gold, and on result 1 u8 skill points; 5 u32 price;
//               6 u16 class | u16 id
#include "client/procmain/CGameProcMain.h"

#include "R4Base/texts/Texts.h"
#include "client/character/CUIState.h"
#include "client/hud/CUIClassChange.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPointInitDlg.h"
#include "client/npc/CUIWarp.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/CUIMessageBox.h"

namespace {

constexpr std::uint32_t kYellow = 0xFFFFFF00, kLoss = 0xFFFF3B3B;
constexpr int kClassChangeEffect = 603;

// A text of the warp list: copied only when all its bytes are in the packet (otherwise that many blanks);
// a negative length reads as empty.
std::string ReadWarpText(Packet& packet)
{
    const int length = packet.ReadInt16();
    std::string text;
    if (length > 0)
        packet.ReadString(text, length);
    return text;
}

} // namespace

void CGameProcMain::MsgRecv_WarpList(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    if (sub == 2) {
        MsgRecv_WarpResult(packet);
        return;
    }
    if (sub != 1 || !m_pUIWarp)
        return;
    CUIWarp& warp = *m_pUIWarp;
    warp.destinations.clear();
    warp.UpdateList();
    const int count = packet.ReadInt16();
    if (count == 0)
        return;
    for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
        CUIWarp::WarpListEntry e;
        e.id = packet.ReadInt16();
        e.name = ReadWarpText(packet);
        e.agreement = ReadWarpText(packet);
        e.value1 = packet.ReadInt16();
        e.value2 = packet.ReadInt16();
        e.price = packet.ReadInt32();
        const float x = float(packet.ReadInt16()) / 10.0f;
        const float z = float(packet.ReadInt16()) / 10.0f;
        const float y = float(packet.ReadInt16()) / 10.0f;
        e.position = {x, y, z};
        warp.destinations.push_back(std::move(e));
    }
    warp.UpdateList();
    warp.SetVisible(true);
}

void CGameProcMain::MsgRecv_WarpResult(Packet& packet)
{
    const std::uint8_t code = packet.ReadUInt8();
    PlayerHost& host = ThePlayerHost();
    switch (code) {
    case 1: host.AddMessage(format_text_resource(6606, m_szWarpDestination), kYellow); break;
    case 2: host.AddMessage(format_text_resource(6610, int(packet.ReadUInt8())), kYellow); break;
    case 3: host.AddMessage(GetText(6612), kYellow); break;
    case 4: host.AddMessage(GetText(6611), kYellow); break;
    case 5: host.AddMessage(GetText(6613), kYellow); break;
    case 6: MessageBoxPost(GetText(7657), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING); break;
    case 7: MessageBoxPost(GetText(7659), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING); break;
    default: break;
    }
}

void CGameProcMain::MsgSend_WarpListSelect()
{
    if (!m_pUIWarp || !OwnPlayer)
        return;
    const CUIWarp& warp = *m_pUIWarp;
    if (warp.Selected < 0 || warp.Selected >= int(warp.destinations.size()))
        return;
    const CUIWarp::WarpListEntry chosen = *std::next(warp.destinations.begin(), warp.Selected);
    if (chosen.name.empty())
        return;
    m_szWarpDestination = chosen.name;
    if (OwnPlayer->m_iGold < chosen.price) {
        ThePlayerHost().AddMessage(format_text_resource(7612, chosen.name, chosen.price), kLoss);
        return;
    }
    const auto id = std::uint16_t(chosen.id);
    const std::uint8_t bytes[3] = {std::uint8_t(GameOpcode::WarpList), std::uint8_t(id & 0xFF), std::uint8_t(id >> 8)};
    ThePlayerHost().Send(bytes, 3);
}

void CGameProcMain::MsgRecv_ClassChange(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case 1:
        if (m_pUINpcChange)
            m_pUINpcChange->SetVisible(true);
        break;
    case 2: {
        const std::uint8_t result = packet.ReadUInt8();
        if (!m_pUIClassChange)
            break;
        if (result == 0)
            m_pUIClassChange->RevertClassChange();
        else if (result >= 1 && result <= 3)
            m_pUIClassChange->Open(result);
        break;
    }
    case 3: MsgRecv_StatPointReset(packet); break;
    case 4: MsgRecv_SkillPointReset(packet); break;
    case 5: {
        const std::uint32_t price = packet.ReadUInt32();
        CUIPointInitDlg* confirm = m_pUINpcChange ? m_pUINpcChange->PointInitDlg() : nullptr;
        if (!confirm)
            break;
        confirm->ShowAsChildDialog(-1, m_pUINpcChange);
        confirm->StatRepoint = m_pUINpcChange->LastRequestStat;
        confirm->SetPriceText(std::to_string(price));
        break;
    }
    case 6: MsgRecv_ClassChanged(packet); break;
    default: break;
    }
}

// The refusals of a re-point: 0 the price it would cost, 2 not allowed; true for the accepted result 1.
bool CGameProcMain::RepointAccepted(std::uint8_t result, std::uint32_t gold)
{
    if (result == 0)
        ThePlayerHost().AddMessage(format_text_resource(6086, gold), kLoss);
    else if (result == 2)
        ThePlayerHost().AddMessage(GetText(6087), kLoss);
    return result == 1;
}

void CGameProcMain::MsgRecv_StatPointReset(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    const std::uint32_t gold = packet.ReadUInt32();
    if (!RepointAccepted(result, gold) || !OwnPlayer)
        return;
    CPlayerMySelf& me = *OwnPlayer;
    for (std::int32_t* stat : {&me.m_iStrength, &me.m_iStamina, &me.m_iDexterity, &me.m_iIntelligence, &me.m_iMagicPower})
        *stat = packet.ReadInt16();
    RefreshStatePageStats();
    me.m_iHPMax = packet.ReadInt16();
    me.m_iMSPMax = packet.ReadInt16();
    me.m_iAttack = packet.ReadInt16();
    me.m_iWeightMax = packet.ReadUInt16();
    UpdateOwnBars(false, true);
    me.m_iBonusPointRemain = packet.ReadInt16();
    if (CUIState* page = StatePage()) {
        page->UpdateAttackPoint(me.m_iAttack, me.m_iAttack_Delta);
        page->UpdateWeight(me.m_iWeight, me.m_iWeightMax);
        page->UpdateBonusPoint(me.m_iBonusPointRemain);
    }
    SetOwnGold(gold);
}

void CGameProcMain::MsgRecv_SkillPointReset(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    const std::uint32_t gold = packet.ReadUInt32();
    if (!RepointAccepted(result, gold))
        return;
    const std::uint8_t points = packet.ReadUInt8();
    if (m_pUISkillTreeDlg) {
        m_pUISkillTreeDlg->skillPoints.fill(0);
        m_pUISkillTreeDlg->skillPoints[0] = points;
        m_pUISkillTreeDlg->InitIconUpdate();
    }
    SetOwnGold(gold);
    if (m_pUIHotKeyDlg) {
        m_pUIHotKeyDlg->ReleaseItems();
        m_pUIHotKeyDlg->SetHotKeyPage(0);
    }
}

void CGameProcMain::MsgRecv_ClassChanged(Packet& packet)
{
    const std::uint16_t classCode = packet.ReadUInt16();
    const std::uint16_t id = packet.ReadUInt16();
    if (OwnPlayer && id == std::uint16_t(OwnPlayer->m_iID)) {
        OwnPlayer->m_eClass = std::uint8_t(classCode);
        RefreshStatePage(false);
        if (m_pUIHotKeyDlg)
            m_pUIHotKeyDlg->ReleaseItems();
        if (m_pUISkillTreeDlg) {
            m_pUISkillTreeDlg->UpdateMasterTab();
            m_pUISkillTreeDlg->UpdateClassTabs();
            m_pUISkillTreeDlg->InitIconUpdate();
        }
    } else if (CPlayerOther* user = OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(std::int16_t(id), false) : nullptr) {
        user->m_eClass = std::uint8_t(classCode);
    }
    const int character = std::int16_t(id);
    ThePlayerHost().TriggerBundle(character, -1, kClassChangeEffect, character, -1, 0, -1);
}
