#include "client/items/CUIRepairTooltipDlg.h"

#include "R4Base/base/StandIn.h"

CUIRepairTooltipDlg::CUIRepairTooltipDlg() { WF_STANDIN(CUIRepairTooltipDlg); }

CUIRepairTooltipDlg::~CUIRepairTooltipDlg() = default;

void CUIRepairTooltipDlg::InitControls() { WF_STANDIN(CUIRepairTooltipDlg::InitControls); }
