#pragma once
// The trade board: the entries of players who sell or buy, paged; a trade request to a poster, and the
// memo of an entry in the explanation pane it holds.
#include "R4Base/ui/CR4UIBase.h"
#include "client/npc/CUITradeExplanation.h"

class Packet;

class CUITradeSellBBS : public CR4UIBase {
public:
    CUITradeSellBBS();
    ~CUITradeSellBBS() override;

    void SetVisible(bool show) override;
    // A reply (opcode 0x50).
    void MsgRecv_TradeBBS(Packet& packet);

    CUITradeExplanation& Explanation() { return m_Explanation; }

private:
    CUITradeExplanation m_Explanation;
};
