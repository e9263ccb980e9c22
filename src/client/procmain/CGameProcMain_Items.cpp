// Item, loot, shop, repair, warehouse and upgrade packets.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/base/StandIn.h"

void CGameProcMain::MsgRecv_ItemTradeResult(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemTradeResult);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemBundleDrop(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemBundleDrop);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemBundleOpen(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemBundleOpen);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_NpcEvent(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_NpcEvent);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemBundleTake(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemBundleTake);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemDurabilityChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemDurabilityChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_RepairNpcEvent(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_RepairNpcEvent);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemRepair(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemRepair);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemCountChange(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemCountChange);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemDestroy(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemDestroy);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_WareHouse(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_WareHouse);
    static_cast<void>(packet);
}

void CGameProcMain::MsgRecv_ItemUpgrade(Packet& packet)
{
    WF_STANDIN(CGameProcMain::MsgRecv_ItemUpgrade);
    static_cast<void>(packet);
}
