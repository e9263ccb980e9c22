/*
 * Displays the memo of a trade board entry and passes paging on to its parent. It does not know
 * the list: Page only reports a direction, and the parent answers by calling SetExplanation with
 * the neighbouring entry.
 */
#include "client/npc/CUITradeExplanation.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"

CUITradeExplanation::CUITradeExplanation() = default;

CUITradeExplanation::~CUITradeExplanation() = default;

void CUITradeExplanation::Release()
{
    CR4UIBase::Release();
    m_pBtnPageUp = m_pBtnPageDown = m_pBtnClose = nullptr;
    m_pTextTitle = nullptr;
}

bool CUITradeExplanation::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnPageUp = FindChildButton("btn_pageup");
    m_pBtnPageDown = FindChildButton("btn_pagedown");
    m_pBtnClose = FindChildButton("btn_close");
    m_pTextTitle = FindChildString("Text_Title");
    return true;
}

void CUITradeExplanation::SetExplanation(int index, const std::string& text)
{
    // Index and text are stored whether or not the layout has the label, so Index and Text stay in
    // step with the last call.
    m_iIndex = index;
    m_szText = text;
    if (m_pTextTitle)
        m_pTextTitle->SetString(text);
}

void CUITradeExplanation::Page(int result)
{
    // Paging leaves the window open, and without a parent it does nothing.
    if (m_pParentUI)
        m_pParentUI->OnChildDialogResult(m_iChildID, result);
}

bool CUITradeExplanation::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnClose)
        SetVisible(false);
    else if (sender == m_pBtnPageUp)
        Page(1);
    else if (sender == m_pBtnPageDown)
        Page(2);
    return true;
}

bool CUITradeExplanation::HandleKeyDown(int key)
{
    switch (key) {
    case UIKEY_ESCAPE: SetVisible(false); return true;
    // Key codes 201 and 209 are Page Up and Page Down and report the same results as the two
    // buttons.
    case 201: Page(1); return true;
    case 209: Page(2); return true;
    default: return false;
    }
}
