// Trade, skill, skill-point and object-event packets.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CSubProcPerTrade.h"

void CGameProcMain::MsgRecv_SkillChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_SkillChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ObjectEvent(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ObjectEvent);
    static_cast<void>(packet);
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
