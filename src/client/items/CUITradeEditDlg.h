#pragma once
// The gold entry of a player trade: asks how much gold to offer. The trade creates and owns it.
#include "R4Base/ui/CR4UIBase.h"
#include "client/players/PerTradeWindows.h"

class CSubProcPerTrade;

class CUITradeEditDlg : public CR4UIBase, public TradeGoldWindow {
public:
    CUITradeEditDlg();
    ~CUITradeEditDlg() override;

    explicit CUITradeEditDlg(CSubProcPerTrade* trade);

    void Open() override;
    void Close() override;
    void ResetEdit() override;
    bool IsVisible() const override;

    CSubProcPerTrade* Trade() const { return m_pTrade; }

private:
    CSubProcPerTrade* m_pTrade = nullptr;
};
