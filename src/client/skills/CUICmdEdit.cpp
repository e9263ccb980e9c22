/*
 * Open puts the command word in its text, focuses the entry and shows the window. OK reads both
 * controls back, hands the joined line to the chat-command parser and hides the window, while
 * cancel only hides it. The control pointers come from Load and are null before it and after
 * Release, so each use checks them.
 */
#include "client/skills/CUICmdEdit.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

CUICmdEdit::CUICmdEdit() = default;

CUICmdEdit::~CUICmdEdit() = default;

void CUICmdEdit::Release()
{
    CR4UIBase::Release();
    m_pCmdString = nullptr;
    m_pBtnOk = m_pBtnCancel = nullptr;
    m_pCmdEdit = nullptr;
    m_szLastArgument.clear();
}

bool CUICmdEdit::Load(File& file)
{
    const bool loaded = CR4UIBase::Load(file);
    m_pCmdString = FindChildString("Text_cmd");
    m_pBtnOk = FindChildButton("btn_ok");
    m_pBtnCancel = FindChildButton("btn_cancel");
    m_pCmdEdit = FindChildEdit("edit_cmd");
    return loaded;
}

void CUICmdEdit::SetVisible(bool show)
{
    if (show == m_bVisible)
        return;
    if (!show && m_pCmdEdit)
        m_pCmdEdit->KillFocus();
    SetVisibleWithRules(this, show);
}

void CUICmdEdit::Open(const std::string& word)
{
    if (UIManager)
        UIManager->BringToFront(this);
    if (m_pCmdString)
        m_pCmdString->SetString(word);
    if (m_pCmdEdit)
        m_pCmdEdit->SetFocus();
    SetVisible(true);
}

bool CUICmdEdit::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnOk) {
        // The argument is kept as typed: the word "abc" with "x y" runs "/abc x y", and an empty
        // argument still leaves the blank after the word.
        m_szLastArgument = m_pCmdEdit ? m_pCmdEdit->GetString() : std::string();
        const std::string word = m_pCmdString ? m_pCmdString->GetString() : std::string();
        TheMainProcHost().ParseChatCommand("/" + word + " " + m_szLastArgument);
        SetVisible(false);
    } else if (sender == m_pBtnCancel) {
        SetVisible(false);
    }
    return true;
}
