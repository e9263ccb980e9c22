#include "client/skills/CUICmdList.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUICmdList::CUICmdList() { WF_STANDIN(CUICmdList); }

CUICmdList::~CUICmdList() = default;

void CUICmdList::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUICmdList::CreateCategoryList() { WF_STANDIN(CUICmdList::CreateCategoryList); }

void CUICmdList::Close()
{
    WF_STANDIN(CUICmdList::Close);
    SetVisible(false);
}
