#include "client/items/CUINPCEvent.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUINPCEvent::CUINPCEvent() { WF_STANDIN(CUINPCEvent); }

CUINPCEvent::~CUINPCEvent() = default;

void CUINPCEvent::Open(int kind, std::int32_t tradeId, int npcValue)
{
    WF_STANDIN(CUINPCEvent::Open);
    m_iKind = kind;
    m_iTradeId = tradeId;
    m_iNpcValue = npcValue;
    SetVisible(true);
}

void CUINPCEvent::SetVisible(bool show) { SetVisibleWithRules(this, show); }
