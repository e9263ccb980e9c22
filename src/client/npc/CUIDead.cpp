#include "client/npc/CUIDead.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIDead::CUIDead() { WF_STANDIN(CUIDead); }

CUIDead::~CUIDead() = default;

void CUIDead::SetVisible(bool show) { SetVisibleWithRules(this, show); }
