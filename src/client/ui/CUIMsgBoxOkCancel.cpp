/*
 * Turns a press on either button, or Escape, into one answer for the owner and then hides the box;
 * any other message goes on to the parent.
 */
#include "client/ui/CUIMsgBoxOkCancel.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"

bool CUIMsgBoxOkCancel::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtn_OK = FindChildButton("btn_ok");
    m_pBtn_Cancel = FindChildButton("btn_cancel");
    m_pText_Msg = FindChildString("text_msg");
    return true;
}

bool CUIMsgBoxOkCancel::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED && sender && (sender == m_pBtn_OK || sender == m_pBtn_Cancel)) {
        if (m_pParentUI)
            m_pParentUI->OnChildDialogResult(m_iChildID, sender == m_pBtn_OK ? 1 : 2);
        SetVisible(false);
        return true;
    }
    if (m_pParent)
        m_pParent->ReceiveMessage(sender, code);
    return true;
}

bool CUIMsgBoxOkCancel::HandleKeyDown(int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    // Escape takes the path of a press on Cancel, so the owner gets answer 2 and the box hides.
    ReceiveMessage(m_pBtn_Cancel, UIMSG_PRESSED);
    return true;
}
