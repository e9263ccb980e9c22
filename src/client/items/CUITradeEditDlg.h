#pragma once
// The gold entry of a player trade: asks how much gold to offer. The trade creates and owns it; OK hands
// the amount to the trade, which offers it when it is above 0 and within the own gold and otherwise leaves
// the window open. While it is open only the window named "base_tradeedit" gets the mouse.
//
// Layout: edit "edit_trade", string "String_PersonTradeEdit_Msg", buttons "btn_ok" and "btn_cancel", and
// the area "area_trade_icon" that shows the gold item's icon.
#include "R4Base/ui/CR4UIBase.h"
#include "client/players/PerTradeWindows.h"

class CR4UIIcon;
class CSubProcPerTrade;

class CUITradeEditDlg : public CR4UIBase, public TradeGoldWindow {
public:
    CUITradeEditDlg();
    ~CUITradeEditDlg() override;

    explicit CUITradeEditDlg(CSubProcPerTrade* trade);

    void Release() override;
    // Finds "area_trade_icon" and shows the gold item's icon on it.
    void InitControls();

    // Prompt text 6033, shown, the edit "0" with the keyboard focus, centred on the trade window.
    void Open() override;
    void Close() override;
    void ResetEdit() override;
    bool IsVisible() const override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    CSubProcPerTrade* Trade() const { return m_pTrade; }
    void SetTrade(CSubProcPerTrade* trade) { m_pTrade = trade; }
    CR4UIIcon* GoldIcon() const { return m_pGoldIcon; }

private:
    CSubProcPerTrade* m_pTrade = nullptr;
    CR4UIIcon* m_pGoldIcon = nullptr;
};
