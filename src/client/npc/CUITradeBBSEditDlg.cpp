#include "client/npc/CUITradeBBSEditDlg.h"

#include "R4Base/base/StandIn.h"

CUITradeBBSEditDlg::CUITradeBBSEditDlg() { WF_STANDIN(CUITradeBBSEditDlg); }

CUITradeBBSEditDlg::~CUITradeBBSEditDlg() = default;
