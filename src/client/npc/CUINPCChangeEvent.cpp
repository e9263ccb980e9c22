#include "client/npc/CUINPCChangeEvent.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUINPCChangeEvent::CUINPCChangeEvent() { WF_STANDIN(CUINPCChangeEvent); }

CUINPCChangeEvent::~CUINPCChangeEvent() = default;

void CUINPCChangeEvent::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUINPCChangeEvent::Release()
{
    WF_STANDIN(CUINPCChangeEvent::Release);
    m_pPointInit.reset();
    CR4UIBase::Release();
}

bool CUINPCChangeEvent::Load(File& file)
{
    WF_STANDIN(CUINPCChangeEvent::Load);
    if (!CR4UIBase::Load(file))
        return false;
    if (!m_pPointInit)
        m_pPointInit = std::make_unique<CUIPointInitDlg>();
    return true;
}

void CUINPCChangeEvent::Close()
{
    WF_STANDIN(CUINPCChangeEvent::Close);
    SetVisible(false);
    if (m_pPointInit && m_pPointInit->IsVisible())
        m_pPointInit->SetVisible(false);
}
