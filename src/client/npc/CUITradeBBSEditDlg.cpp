/*
 * Edits the text of a trade board entry and reports OK or Cancel to its parent window. The parent
 * reads Title, Memo and Price while it handles the result, because the fields are emptied as soon
 * as the dialogue hides. Buttons and keys both end in Answer, which keeps that order.
 */
#include "client/npc/CUITradeBBSEditDlg.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "client/npc/NpcWindowKit.h"
#include "client/ui/CUIManager.h"

namespace {
constexpr int kTitleBytes = 18;
constexpr int kPriceBytes = 8;
constexpr int kMemoBytes = 40;

// A field missing from the layout reads as empty text.
std::string TextOf(const CR4UIEdit* edit) { return edit ? edit->GetString() : std::string(); }
} // namespace

CUITradeBBSEditDlg::CUITradeBBSEditDlg() = default;

CUITradeBBSEditDlg::~CUITradeBBSEditDlg() = default;

void CUITradeBBSEditDlg::Release()
{
    CR4UIBase::Release();
    m_pEditTitle = m_pEditPrice = m_pEditMemo = nullptr;
    m_pBtnOk = m_pBtnCancel = nullptr;
}

bool CUITradeBBSEditDlg::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pEditTitle = FindChildEdit("edit_name");
    m_pEditPrice = FindChildEdit("edit_price");
    m_pEditMemo = FindChildEdit("edit_memo");
    m_pBtnOk = FindChildButton("btn_Ok");
    m_pBtnCancel = FindChildButton("btn_Cancel");
    if (m_pEditTitle)
        m_pEditTitle->SetMaxLength(kTitleBytes);
    if (m_pEditPrice)
        m_pEditPrice->SetMaxLength(kPriceBytes);
    if (m_pEditMemo)
        m_pEditMemo->SetMaxLength(kMemoBytes);
    return true;
}

void CUITradeBBSEditDlg::SetVisible(bool show)
{
    // Runs on showing and on hiding, so no text is carried from one entry to the next.
    for (CR4UIEdit* edit : {m_pEditTitle, m_pEditPrice, m_pEditMemo})
        if (edit) {
            edit->SetString("");
            if (!show)
                edit->KillFocus();
        }
    SetVisibleWithRules(this, show);
    // Focus is set after the window has been shown.
    if (show && m_pEditTitle)
        m_pEditTitle->SetFocus();
}

std::string CUITradeBBSEditDlg::Title() const { return TextOf(m_pEditTitle); }

std::string CUITradeBBSEditDlg::Memo() const { return TextOf(m_pEditMemo); }

std::int32_t CUITradeBBSEditDlg::Price() const { return npcwnd::LeadingDigits(TextOf(m_pEditPrice)); }

void CUITradeBBSEditDlg::Answer(int result)
{
    // The parent must be told before the window hides: SetVisible empties the fields that the
    // parent reads in OnChildDialogResult.
    if (m_pParentUI)
        m_pParentUI->OnChildDialogResult(m_iChildID, result);
    SetVisible(false);
}

bool CUITradeBBSEditDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        if (sender == m_pBtnOk)
            Answer(1);
        else if (sender == m_pBtnCancel)
            Answer(2);
    }
    return true;
}

bool CUITradeBBSEditDlg::HandleKeyDown(int key)
{
    switch (key) {
    case UIKEY_ESCAPE: Answer(2); return true;
    case UIKEY_RETURN: Answer(1); return true;
    case 15: {
        CR4UIEdit* const order[] = {m_pEditTitle, m_pEditPrice, m_pEditMemo};
        for (int i = 0; i < 3; ++i)
            if (order[i] && order[i]->HasFocus()) {
                // The modulo wraps round: from the memo, index 2, (2 + 1) % 3 = 0 leads back to
                // the title. If the next field is missing, focus stays.
                if (CR4UIEdit* next = order[(i + 1) % 3])
                    next->SetFocus();
                // Without this break the loop would find the newly focused field on its next pass
                // and move on again.
                break;
            }
        // The key counts as handled even when none of the fields has the focus.
        return true;
    }
    default: return false;
    }
}
