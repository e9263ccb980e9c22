#include "client/items/CUIPerTradeDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/MainProcHost.h"

CUIPerTradeDlg::CUIPerTradeDlg() : CUIPerTradeDlg(nullptr) {}

CUIPerTradeDlg::CUIPerTradeDlg(CSubProcPerTrade* trade) : m_pTrade(trade)
{
    WF_STANDIN(CUIPerTradeDlg);
    paneOrigin.fill(-1);
}

CUIPerTradeDlg::~CUIPerTradeDlg() { FreeEntries(myOffers, partnerOffers, pane); }

void CUIPerTradeDlg::SetVisible(bool visible) { CR4UIWndBase::SetVisible(visible); }

bool CUIPerTradeDlg::IsVisible() const { return CR4UIWndBase::IsVisible(); }

void CUIPerTradeDlg::EnterPerTradeState()
{
    WF_STANDIN(CUIPerTradeDlg::EnterPerTradeState);
    FreeEntries(myOffers, partnerOffers);
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        TakeBag(inventory->bag, pane, this);
}

void CUIPerTradeDlg::LeavePerTradeState()
{
    WF_STANDIN(CUIPerTradeDlg::LeavePerTradeState);
    paneOrigin.fill(-1);
    m_iButtonState[Mine] = ButtonNormal;
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        GiveBagBack(pane, inventory->bag, inventory);
}

std::string CUIPerTradeDlg::MoneyText(Side side) const
{
    WF_STANDIN(CUIPerTradeDlg::MoneyText);
    return m_szMoney[side];
}

void CUIPerTradeDlg::SetMoneyText(Side side, const std::string& text)
{
    WF_STANDIN(CUIPerTradeDlg::SetMoneyText);
    m_szMoney[side] = text;
}

void CUIPerTradeDlg::SetTradeButtonState(Side side, int state)
{
    WF_STANDIN(CUIPerTradeDlg::SetTradeButtonState);
    m_iButtonState[side] = state;
}

void CUIPerTradeDlg::ShowOwnGold(std::int32_t gold)
{
    WF_STANDIN(CUIPerTradeDlg::ShowOwnGold);
    m_iShownGold = gold;
}

void CUIPerTradeDlg::PlayGoldSound() { CR4UIWndBase::PlayGoldSound(); }

void CUIPerTradeDlg::CreateIcon(ItemSlot& entry, bool broken) { WF_STANDIN(CUIPerTradeDlg::CreateIcon); }

void CUIPerTradeDlg::PlaceOnPane(ItemSlot& entry, int paneSlot)
{
    WF_STANDIN(CUIPerTradeDlg::PlaceOnPane);
    if (entry.icon)
        entry.icon->SetParent(this);
}

void CUIPerTradeDlg::PlaceOnPartnerSlot(ItemSlot& entry, int slot) { WF_STANDIN(CUIPerTradeDlg::PlaceOnPartnerSlot); }

void CUIPerTradeDlg::RemoveIcon(ItemSlot& entry)
{
    WF_STANDIN(CUIPerTradeDlg::RemoveIcon);
    delete entry.icon; // leaves the window's child list
    entry.icon = nullptr;
}
