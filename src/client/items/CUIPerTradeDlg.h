#pragma once
// The player trade window: the own offer and the partner's offer (12 slots each), the gold each side offers
// and, while a trade is open, the own bag entries taken from the inventory. The trade (CSubProcPerTrade)
// creates and owns it and changes its slot arrays itself; the window shows them and turns the player's
// drags and buttons into the trade's requests.
#include "client/items/CR4UIWndBase.h"
#include "client/players/PerTradeWindows.h"

#include <cstdint>
#include <string>

class CSubProcPerTrade;
struct ItemSlot;

class CUIPerTradeDlg : public CR4UIWndBase, public PerTradeWindow {
public:
    CUIPerTradeDlg();
    ~CUIPerTradeDlg() override;

    explicit CUIPerTradeDlg(CSubProcPerTrade* trade);

    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void EnterPerTradeState() override;
    void LeavePerTradeState() override;
    std::string MoneyText(Side side) const override;
    void SetMoneyText(Side side, const std::string& text) override;
    void SetTradeButtonState(Side side, int state) override;
    void ShowOwnGold(std::int32_t gold) override;
    void PlayGoldSound() override;
    void CreateIcon(ItemSlot& entry, bool broken) override;
    void PlaceOnPane(ItemSlot& entry, int paneSlot) override;
    void PlaceOnPartnerSlot(ItemSlot& entry, int slot) override;
    void RemoveIcon(ItemSlot& entry) override;

    CSubProcPerTrade* Trade() const { return m_pTrade; }
    int TradeButtonState(Side side) const { return m_iButtonState[side]; }
    std::int32_t ShownGold() const { return m_iShownGold; }

private:
    CSubProcPerTrade* m_pTrade = nullptr;
    std::string m_szMoney[2];
    int m_iButtonState[2] = {PerTradeWindow::ButtonNormal, PerTradeWindow::ButtonNormal};
    std::int32_t m_iShownGold = 0;
};
