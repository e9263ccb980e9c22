#include "client/hud/CUIClassChange.h"

#include "R4Base/base/StandIn.h"

CUIClassChange::CUIClassChange() { WF_STANDIN(CUIClassChange); }

CUIClassChange::~CUIClassChange() = default;

void CUIClassChange::Open(int kind)
{
    WF_STANDIN(CUIClassChange::Open);
    m_iKind = kind;
    SetVisible(true);
}

void CUIClassChange::RevertClassChange() { WF_STANDIN(CUIClassChange::RevertClassChange); }
