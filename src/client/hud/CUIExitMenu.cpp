/*
 * Handles the exit menu: back to character selection, the settings program, quitting, or closing
 * the menu. Outside combat a choice runs at once through the main procedure or the message box
 * host. In combat the first three only pass an exit mode to the main procedure by way of
 * StartCountdown, and the menu closes.
 */
#include "client/hud/CUIExitMenu.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/chat/CUIChat.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"

namespace {
constexpr std::uint32_t kRed = 0xFFFF0000;

// Null while there is no message box manager, so callers test the result before use.
CUIMessageBoxHost* Shell() { return MessageBoxManager ? &MessageBoxManager->Host() : nullptr; }
} // namespace

CUIExitMenu::CUIExitMenu() = default;

CUIExitMenu::~CUIExitMenu() = default;

void CUIExitMenu::Release()
{
    CR4UIBase::Release();
    m_pBtnChr = m_pBtnOption = m_pBtnExit = m_pBtnCancel = nullptr;
}

bool CUIExitMenu::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnChr = FindChildButton("btn_chr");
    m_pBtnOption = FindChildButton("btn_option");
    m_pBtnExit = FindChildButton("btn_exit");
    m_pBtnCancel = FindChildButton("btn_cancel");
    return true;
}

void CUIExitMenu::SetVisible(bool show)
{
    SetVisibleWithRules(this, show);
    if (show)
        return;
    // Resets the buttons on hiding, so that the menu does not open again with one still in the
    // state it was closed in.
    for (CR4UIButton* b : {m_pBtnChr, m_pBtnOption, m_pBtnExit, m_pBtnCancel})
        if (b)
            b->SetState(UI_STATE_BUTTON_NORMAL);
}

void CUIExitMenu::StartCountdown(std::uint8_t mode)
{
    MainProcHost& host = TheMainProcHost();
    CUIChat* chat = host.Windows().chat;
    // Without a chat window for the notice nothing happens at all: no mode is set and the menu
    // stays open.
    if (!chat)
        return;
    chat->AddChatMsg(ChatNormal, GetText(7634), kRed);
    // Mode 1 comes from the character button, mode 2 from both the option and the exit button.
    host.SetExitMode(mode);
    SetVisible(false);
}

bool CUIExitMenu::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    MainProcHost& host = TheMainProcHost();
    if (code != UIMSG_PRESSED || !host.Exists())
        return true;
    // Exactly -1 means no combat; any other value, 0 included, counts as combat.
    const bool combat = host.CombatTimer() != -1.0f;
    if (sender == m_pBtnChr) {
        if (combat) {
            StartCountdown(1);
            return true;
        }
        // Play goes on drawing while the connection is made again: the box says what happens meanwhile. While
        // another reconnect runs (a server change) nothing would happen: the menu stays, with no box.
        if (!host.CanReturnToCharacterSelect())
            return true;
        SetVisible(false);
        host.MessageBoxPost(GetText(6609), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        host.ReturnToCharacterSelect();
    } else if (sender == m_pBtnOption) {
        if (combat) {
            StartCountdown(2);
            return true;
        }
        // Quit only when the settings program really started; its starter has told the player why not.
        if (CUIMessageBoxHost* shell = Shell(); shell && shell->StartSettingsProgram())
            shell->PostQuit(0);
    } else if (sender == m_pBtnExit) {
        if (combat) {
            StartCountdown(2);
            return true;
        }
        if (CUIMessageBoxHost* shell = Shell())
            shell->PostQuit(0);
    } else if (sender == m_pBtnCancel) {
        // Goes through the override above, so the buttons are reset as well.
        SetVisible(false);
    }
    return true;
}
