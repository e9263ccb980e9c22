/*
 * Turns a button press or key into one answer, and that answer into a packet or host call chosen
 * by the behaviour code. HandleKeyDown feeds ReceiveMessage the same press message a button sends,
 * so mouse and keyboard share one path. ReceiveMessage informs the parent, runs Affirmative or
 * Negative, then hides the box and clears its texts, edit field and code. The caller must
 * therefore set these again before each use. Controls absent from the layout are tolerated through
 * null checks.
 */
#include "client/ui/CUIMessageBox.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/CUIMessageBoxHost.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/base/Dbcs.h"

namespace {
// Receives the calls of a box that has no manager, which lets Host return a reference in every
// case.
CUIMessageBoxHost g_nullHost;
} // namespace

CUIMessageBox::~CUIMessageBox()
{
    // The manager holds a plain pointer to the focused box, so it must be cleared before this box
    // is gone.
    if (m_pManager && m_pManager->FocusedBox() == this)
        m_pManager->SetFocusedBox(nullptr);
}

CUIMessageBoxHost& CUIMessageBox::Host() const { return m_pManager ? m_pManager->Host() : g_nullHost; }

bool CUIMessageBox::Load(File& file)
{
    const bool ok = CR4UIBase::Load(file);
    if (!ok)
        return false;
    m_pBtn_OK = FindChildButton("Btn_OK");
    m_pBtn_Yes = FindChildButton("Btn_Yes");
    m_pBtn_No = FindChildButton("Btn_No");
    m_pBtn_Cancel = FindChildButton("Btn_Cancel");
    m_pText_Message = FindChildString("Text_Message");
    m_pText_Title = FindChildString("Text_Title");
    m_pEdit_Common = FindChildEdit("Edit_Common");
    return ok;
}

void CUIMessageBox::SetButtonStyle(int style)
{
    // The box can be reused with another style, so buttons left from the previous one are hidden
    // first.
    for (CR4UIButton* b : {m_pBtn_OK, m_pBtn_Yes, m_pBtn_No, m_pBtn_Cancel})
        if (b)
            b->SetVisible(false);
    m_iStyle = style;
    auto show = [](CR4UIButton* b) {
        if (b)
            b->SetVisible(true);
    };
    if (style == STYLE_YESNO) {
        show(m_pBtn_Yes);
        show(m_pBtn_No);
    } else if (style == STYLE_CANCEL) {
        show(m_pBtn_Cancel);
    } else {
        show(m_pBtn_OK);
    }
}

void CUIMessageBox::ShowEdit(bool show)
{
    if (!m_pEdit_Common)
        return;
    // Emptied on hiding as well as on showing, so typed text has to be read before the box closes.
    m_pEdit_Common->SetString("");
    m_pEdit_Common->SetVisible(show);
    if (show)
        m_pEdit_Common->SetFocus();
    else
        m_pEdit_Common->KillFocus();
}

void CUIMessageBox::SetText(const std::string& message)
{
    if (m_pText_Message)
        m_pText_Message->SetString(message);
}

void CUIMessageBox::SetTitle(const std::string& title)
{
    if (m_pText_Title)
        m_pText_Title->SetString(title);
}

void CUIMessageBox::SetVisible(bool visible)
{
    // The flag must change first, or the manager's search could choose this same box again.
    CR4UIBase::SetVisible(visible);
    if (!visible && m_pManager)
        m_pManager->FocusLastVisible();
}

void CUIMessageBox::Affirmative(CUIMessageBoxHost& host)
{
    switch (m_iBehaviorCode) {
    case BEHAVIOR_EXIT:
        host.ReleaseMainSound();
        host.PostQuit(0);
        break;
    case BEHAVIOR_REGENERATION:
        // State 2 marks a request as sent, so answering again while it holds sends no second
        // packet.
        if (host.RegenerationState() < 2) {
            CLogWriter::Write("Send Regeneration");
            host.SendPacket({0x12, 0x01});
            host.SetRegenerationState(2);
        }
        break;
    case BEHAVIOR_PARTY_PERMIT: host.SendPacket({0x2F, 0x02, 0x01}); break;
    case BEHAVIOR_PARTY_DISBAND: host.PartyOrForceLeave(); break;
    case BEHAVIOR_EXECUTE_OPTION_EVENT: {
        std::uint16_t id = 0;
        if (host.CurrentEventObject(id))
            host.SendPacket({0x33, std::uint8_t(id & 0xFF), std::uint8_t(id >> 8), 0x00, 0x00});
        break;
    }
    case BEHAVIOR_CLAN_CREATE: {
        std::string name = host.PendingClanName();
        // At most 20 bytes, never half of a two-byte character.
        name.resize(platform::DbcsSafeLength(name, 20));
        // Two opcode bytes, the length low byte first, then the name without a terminator: "Wolf"
        // gives 3C 01 04 00 57 6F 6C 66, 8 bytes in all.
        std::vector<std::uint8_t> p(4 + name.size());
        p[0] = 0x3C;
        p[1] = 0x01;
        p[2] = std::uint8_t(name.size() & 0xFF);
        p[3] = std::uint8_t(name.size() >> 8);
        for (std::size_t i = 0; i < name.size(); ++i)
            p[4 + i] = std::uint8_t(name[i]);
        host.SendPacket(p);
        break;
    }
    case BEHAVIOR_CLAN_DISBAND: host.SendPacket({0x3C, 0x05}); break;
    case BEHAVIOR_CLAN_LEAVE: host.SendPacket({0x3C, 0x03}); break;
    case BEHAVIOR_PERSONAL_TRADE_PERMIT: host.AcceptTrade(0); break;
    case BEHAVIOR_CLAN_JOIN: host.ClanJoinReply(1); break;
    case BEHAVIOR_PARTY_BBS_REGISTER: host.PartyBoardRegister(); break;
    case BEHAVIOR_PARTY_BBS_REGISTER_CANCEL: host.PartyBoardUnregister(); break;
    case BEHAVIOR_EXECUTE_OPTION:
        // Quit only when the settings program really started; the starter has told the player why not.
        if (host.StartSettingsProgram())
            host.PostQuit(0);
        break;
    default: break;
    }
}

// Only codes whose refusal must reach someone are listed; for the others, saying no just closes
// the box. The party reply differs from the accepting one in its last byte alone.
void CUIMessageBox::Negative(CUIMessageBoxHost& host)
{
    switch (m_iBehaviorCode) {
    case BEHAVIOR_PARTY_PERMIT: host.SendPacket({0x2F, 0x02, 0x00}); break;
    case BEHAVIOR_PERSONAL_TRADE_FMT_WAIT: host.CancelTrade(2); break;
    case BEHAVIOR_PERSONAL_TRADE_PERMIT: host.CancelTrade(0); break;
    case BEHAVIOR_CLAN_JOIN: host.ClanJoinReply(0); break;
    default: break;
    }
}

bool CUIMessageBox::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code != UIMSG_PRESSED)
        return true;
    CUIMessageBoxHost& host = Host();
    if (sender == m_pBtn_OK || sender == m_pBtn_Yes) {
        // The parent hears the result, 1 here and 2 for a refusal, while the texts, the edit field
        // and the behaviour code are still intact.
        if (m_pParentUI)
            m_pParentUI->OnChildDialogResult(m_iChildID, 1);
        Affirmative(host);
    } else if (sender == m_pBtn_No || sender == m_pBtn_Cancel) {
        if (m_pParentUI)
            m_pParentUI->OnChildDialogResult(m_iChildID, 2);
        // Hidden before the host call, so the manager has already moved the focus when the refusal
        // runs.
        SetVisible(false);
        SetText("");
        SetTitle("");
        Negative(host);
    }
    SetVisible(false);
    SetText("");
    SetTitle("");
    ShowEdit(false);
    // A later use without SetBehavior then has no action attached.
    m_iBehaviorCode = 0;
    sender->SetState(UI_STATE_BUTTON_NORMAL);
    return true;
}

bool CUIMessageBox::HandleKeyDown(int key)
{
    if (!m_bVisible)
        return false;
    CR4UIButton* target = nullptr;
    if (m_iStyle == STYLE_YESNO) {
        // With two buttons Escape refuses and Return accepts; with a single button both keys press
        // it.
        if (key == UIKEY_ESCAPE)
            target = m_pBtn_No;
        else if (key == UIKEY_RETURN)
            target = m_pBtn_Yes;
    } else if (m_iStyle == STYLE_CANCEL || m_iStyle == STYLE_OK) {
        if (key == UIKEY_ESCAPE || key == UIKEY_RETURN)
            target = m_iStyle == STYLE_CANCEL ? m_pBtn_Cancel : m_pBtn_OK;
    } else {
        return false;
    }
    if (key != UIKEY_ESCAPE && key != UIKEY_RETURN)
        return false;
    // A missing button leaves the target null: ReceiveMessage ignores it, but the key still counts
    // as used.
    ReceiveMessage(target, UIMSG_PRESSED);
    return true;
}
