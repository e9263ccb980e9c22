#include "client/skills/CUISkillTreeDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUISkillTreeDlg::CUISkillTreeDlg() { WF_STANDIN(CUISkillTreeDlg); }

CUISkillTreeDlg::~CUISkillTreeDlg() = default;

void CUISkillTreeDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUISkillTreeDlg::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    SetVisibleQuietWithRules(this, show, applyRules);
}

void CUISkillTreeDlg::Close()
{
    WF_STANDIN(CUISkillTreeDlg::Close);
    SetVisible(false);
}

void CUISkillTreeDlg::UpdateDisableCheck() { WF_STANDIN(CUISkillTreeDlg::UpdateDisableCheck); }

void CUISkillTreeDlg::UpdateClassTabs() { WF_STANDIN(CUISkillTreeDlg::UpdateClassTabs); }

void CUISkillTreeDlg::UpdateMasterTab() { WF_STANDIN(CUISkillTreeDlg::UpdateMasterTab); }
