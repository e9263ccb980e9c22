#pragma once
// The NPC menu of a merchant: sale, and for a smith also repair; it opens the NPC shop or the inventory in
// repair mode.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>

class CUINPCEvent : public CR4UIBase {
public:
    CUINPCEvent();
    ~CUINPCEvent() override;

    // Opens the menu: kind 0 sale, 1 sale and repair; the shop list id; the NPC's looks-record number or -1.
    void Open(int kind, std::int32_t tradeId, int npcValue);
    void SetVisible(bool show) override;

    int Kind() const { return m_iKind; }
    std::int32_t TradeId() const { return m_iTradeId; }

private:
    int m_iKind = 0;
    std::int32_t m_iTradeId = 0;
    int m_iNpcValue = -1;
};
