/*
 * Shows the notice text and closes on the button or either of two keys. These routes meet in
 * Close, which empties the text control before hiding the window, while NoticeList keeps its
 * entries until Release or another change. Visibility changes go through SetVisibleWithRules.
 */
#include "client/chat/CUINotice.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/CUIManager.h"

CUINotice::CUINotice() = default;

CUINotice::~CUINotice() = default;

void CUINotice::Release()
{
    NoticeList.clear();
    CR4UIBase::Release();
    m_pTextNotice = nullptr;
    m_pScrollBar = nullptr;
    m_pBtnQuit = nullptr;
}

bool CUINotice::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextNotice = FindChildString("Text_Notice");
    m_pScrollBar = FindChildScrollBar("ScrollBar");
    m_pBtnQuit = FindChildButton("Btn_Quit");
    if (m_pScrollBar)
        m_pScrollBar->SetRangeMax(100);
    return true;
}

void CUINotice::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUINotice::Close()
{
    // The control may be missing from the layout; the window is hidden all the same.
    if (m_pTextNotice)
        m_pTextNotice->SetString("");
    SetVisible(false);
}

bool CUINotice::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // Needed before the comparison below, where a null sender would equal a missing button.
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED && sender == m_pBtnQuit)
        Close();
    return true;
}

bool CUINotice::HandleKeyDown(int key)
{
    if (key != UIKEY_ESCAPE && key != UIKEY_RETURN)
        return false;
    Close();
    return true;
}
