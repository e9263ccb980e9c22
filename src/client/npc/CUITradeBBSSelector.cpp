/*
 * Lets the player pick a side of the trade board, sends the request to open it and hides. It keeps
 * no control pointers; the sender is recognised by its id at each press.
 */
#include "client/npc/CUITradeBBSSelector.h"

#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/ui/CUIManager.h"

CUITradeBBSSelector::CUITradeBBSSelector() = default;

CUITradeBBSSelector::~CUITradeBBSSelector() = default;

void CUITradeBBSSelector::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUITradeBBSSelector::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

bool CUITradeBBSSelector::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    const bool sell = npcwnd::IdIs(sender, "btn_sell");
    // Side 2 is the sale and 1 the purchase, the same values the trade board keeps as its kind.
    if (sell || npcwnd::IdIs(sender, "btn_buy"))
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::TradeBBS)).U8(0x04).U8(sell ? 0x02 : 0x01));
    else if (!npcwnd::IdIs(sender, "btn_cancel"))
        return true;
    // Reached by the two sides and by cancel; a press on another control has returned above and
    // leaves the choice open.
    SetVisible(false);
    return true;
}
