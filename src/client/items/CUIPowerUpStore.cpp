#include "client/items/CUIPowerUpStore.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIPowerUpStore::CUIPowerUpStore() { WF_STANDIN(CUIPowerUpStore); }

CUIPowerUpStore::~CUIPowerUpStore() = default;

void CUIPowerUpStore::Close()
{
    WF_STANDIN(CUIPowerUpStore::Close);
    if (IsVisible())
        SetVisible(false);
}

void CUIPowerUpStore::MsgRecv_PowerUpStore(Packet& packet) { WF_STANDIN(CUIPowerUpStore::MsgRecv_PowerUpStore); }

void CUIPowerUpStore::SetVisible(bool show) { SetVisibleWithRules(this, show); }
