/*
 * Looks up the log-in window's children once and then takes the window from account entry through
 * the notices to the server list. Load leaves the log-in group showing and hides the rest until
 * ShowServerList swaps the notices for the list. Entry i of m_ServerList belongs to row i, which
 * SelectServer colours and UpdateServerRows fills. Clicks and keys meet in ReceiveMessage, because
 * HandleKeyDown passes it the same messages a click would send. m_bLogInPending decides whether
 * keys serve the account fields or the stages after them.
 */
#include "client/procedures/CUILogIn_1298.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/texts/Texts.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/ui/UIChildById.h"
#include "platform/process/StartProgram.h"
#include "platform/window/DikCodes.h"

#include <fmt/format.h>

#include <algorithm>


CR4UIString* CUILogIn_1298::NoticeName(int g, int j) const
{
    // Panel g holds g + 1 pairs, so (1, 1) is the last valid place of panel 1 and (1, 2) gives
    // null although the array has room for it.
    return (g >= 0 && g < 3 && j >= 0 && j <= g) ? m_pNoticeName[std::size_t(g)][std::size_t(j)] : nullptr;
}

CR4UIString* CUILogIn_1298::NoticeText(int g, int j) const
{
    return (g >= 0 && g < 3 && j >= 0 && j <= g) ? m_pNoticeText[std::size_t(g)][std::size_t(j)] : nullptr;
}

bool CUILogIn_1298::Load(File& file)
{
    // Only a failed base load makes Load fail. A missing child merely leaves its pointer null, so
    // the other methods test pointers before using them.
    if (!CR4UIBase::Load(file))
        return false;

    m_pGroup_LogIn = UIChildById(this, "Group_LogIn");
    if (m_pGroup_LogIn) {
        m_pBtn_OK = m_pGroup_LogIn->FindChildButton("btn_ok");
        m_pBtn_Cancel = m_pGroup_LogIn->FindChildButton("btn_cancel");
        m_pBtn_Option = m_pGroup_LogIn->FindChildButton("btn_option");
        m_pBtn_HomePage = m_pGroup_LogIn->FindChildButton("btn_homepage");
        m_pEdit_ID = m_pGroup_LogIn->FindChildEdit("Edit_ID");
        m_pEdit_PW = m_pGroup_LogIn->FindChildEdit("Edit_PW");
        m_pGroup_LogIn->SetVisible(true);
    }
    // Panel g gets g + 1 pairs: g = 1 reads Group_Notice_2 with text_notice_name_01 and _02 beside
    // text_notice_01 and _02. A missing panel leaves its button and strings null.
    for (int g = 0; g < 3; ++g) {
        CR4UIBase* group = UIChildById(this, fmt::format("Group_Notice_{}", g + 1));
        m_pGroup_Notice[std::size_t(g)] = group;
        if (!group)
            continue;
        m_pBtn_NoticeOK[std::size_t(g)] = group->FindChildButton("btn_ok");
        for (int j = 0; j <= g; ++j) {
            m_pNoticeName[std::size_t(g)][std::size_t(j)] = group->FindChildString(fmt::format("text_notice_name_{:02}", j + 1));
            m_pNoticeText[std::size_t(g)][std::size_t(j)] = group->FindChildString(fmt::format("text_notice_{:02}", j + 1));
        }
        group->SetVisible(false);
    }
    m_pStr_Premium = FindChildString("premium");
    if (m_pStr_Premium)
        m_pStr_Premium->SetVisible(false);
    m_pGroup_ServerList = UIChildById(this, "Group_ServerList_01");
    if (m_pGroup_ServerList) {
        m_pGroup_ServerList->SetVisible(false);
        // Child names count from 1 and the arrays from 0, so server_1 lands in slot 0. The arrow
        // is looked up in the list group, not in its row, and is shown and hidden separately.
        for (int n = 1; n <= kRows; ++n) {
            CR4UIBase* row = UIChildById(m_pGroup_ServerList, fmt::format("server_{}", n));
            m_pServerRows[std::size_t(n - 1)] = row;
            m_pServerArrows[std::size_t(n - 1)] = UIChildById(m_pGroup_ServerList, fmt::format("img_arrow{}", n));
            m_pServerNames[std::size_t(n - 1)] = row ? row->FindChildString("List_Server") : nullptr;
        }
        m_pBtn_Connect = m_pGroup_ServerList->FindChildButton("Btn_Connect");
    }
    return true;
}

void CUILogIn_1298::ShowServerList()
{
    // Without a list group nothing changes, so an open notice stays open.
    if (!m_pGroup_ServerList)
        return;
    for (CR4UIBase* g : m_pGroup_Notice)
        if (g)
            g->SetVisible(false);
    m_pGroup_ServerList->SetVisible(true);
    if (m_pStr_Premium)
        m_pStr_Premium->SetVisible(true);
    // Gives Enter and the arrow keys a valid row to start from; before the first selection the
    // index is -1.
    SelectServer(0);
    m_bNoticesPlaced = false;
}

void CUILogIn_1298::SelectServer(int index)
{
    // Out-of-range values are clamped to the rows, not to the list's length: -1 becomes 0 and 25
    // becomes 19.
    m_iSelectedIndex = std::clamp(index, 0, kRows - 1);
    // Recolouring each row, green for the selected one and white for the others, clears the old
    // highlight without remembering where it was.
    for (int i = 0; i < kRows; ++i)
        if (CR4UIString* name = m_pServerNames[std::size_t(i)])
            name->SetColor(i == m_iSelectedIndex ? 0xFF00FF00u : 0xFFFFFFFFu);
}

void CUILogIn_1298::UpdateServerRows()
{
    const int n = int(m_ServerList.size());
    // An empty list returns before the hiding loop at the end, so the rows keep the look they had.
    if (n == 0)
        return;
    for (int i = 0; i < n && i < kRows; ++i) {
        CR4UIBase* row = m_pServerRows[std::size_t(i)];
        if (!row)
            continue;
        const ServerListEntry& e = m_ServerList[std::size_t(i)];
        if (CR4UIString* name = m_pServerNames[std::size_t(i)])
            name->SetString(e.name);
        row->SetVisible(true);
        if (CR4UIBase* arrow = m_pServerArrows[std::size_t(i)])
            arrow->SetVisible(true);
        // One segment per 250 users, held between 1 and 12: 1000 users give 4 and hide segments 5
        // to 12, 100 users give 0 raised to 1, and 5000 give 20 cut to 12, which hides none.
        const int level = std::clamp(e.userCount / 250, 1, kLoadSegments);
        for (int seg = level + 1; seg <= kLoadSegments; ++seg)
            if (CR4UIBase* s = UIChildById(row, std::to_string(seg)))
                s->SetVisible(false);
    }
    // Rows past the end of the list are hidden with their arrows; with 20 entries or more this
    // loop does not run.
    for (int i = n; i < kRows; ++i) {
        if (CR4UIBase* row = m_pServerRows[std::size_t(i)])
            row->SetVisible(false);
        if (CR4UIBase* arrow = m_pServerArrows[std::size_t(i)])
            arrow->SetVisible(false);
    }
}

bool CUILogIn_1298::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // A null sender has to stop here, since it would compare equal to any button pointer that Load
    // left null.
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        if (sender == m_pBtn_OK) {
            if (m_pEdit_ID && m_pEdit_PW && ProcLogIn)
                ProcLogIn->MsgSend_AccountLogIn();
            return true;
        }
        if (sender == m_pBtn_Connect) {
            CGameProcLogIn_1298::ConnectToGameServer();
            return true;
        }
        if (sender == m_pBtn_Cancel) {
            CGameProcLogIn_1298::PostQuit(0);
            return true;
        }
        if (sender == m_pBtn_Option) {
            CGameProcedure::MessageBoxPost(GetText(6524), "", CUIMessageBox::STYLE_YESNO,
                                           CUIMessageBox::BEHAVIOR_EXECUTE_OPTION);
            return true;
        }
        if (sender == m_pBtn_HomePage) {
            if (ProcLogIn && !ProcLogIn->RegistrationSite().empty())
                platform::OpenUrl(ProcLogIn->RegistrationSite());
            return true;
        }
        // The OK button of any panel goes straight to the server list, not to a further panel.
        for (CR4UIButton* ok : m_pBtn_NoticeOK)
            if (ok && sender == ok) {
                ShowServerList();
                return true;
            }
        return false;
    }
    if (code == UIMSG_STRING_DBLCLICK || code == UIMSG_STRING_CLICK) {
        for (int i = 0; i < kRows; ++i)
            if (m_pServerNames[std::size_t(i)] && sender == m_pServerNames[std::size_t(i)]) {
                // Selecting comes before connecting, so a double click moves the selection to its
                // row first; a single click stops at the selection.
                SelectServer(i);
                if (code == UIMSG_STRING_DBLCLICK)
                    CGameProcLogIn_1298::ConnectToGameServer();
                return true;
            }
        return false;
    }
    if (code == UIMSG_EDIT_ENTER) {
        // Once a log-in is pending, Enter in an edit counts as a press of the connect button.
        if (m_bLogInPending || !m_pEdit_ID || !m_pEdit_PW)
            return m_pBtn_Connect ? ReceiveMessage(m_pBtn_Connect, UIMSG_PRESSED) : false;
        // While a visible message box has the focus, Enter sends no log-in.
        CUIMessageBox* box = MessageBoxManager ? MessageBoxManager->FocusedBox() : nullptr;
        if (!(box && box->IsVisible()) && ProcLogIn)
            ProcLogIn->MsgSend_AccountLogIn();
        return false;
    }
    return false;
}

bool CUILogIn_1298::HandleKeyDown(int key)
{
    namespace dik = platform::dik;
    // Until a log-in is pending only Tab is consumed here; Enter reaches the log-in as an edit
    // message in ReceiveMessage.
    if (!m_bLogInPending) {
        if (key != dik::Tab)
            return false;
        if (m_pEdit_ID && m_pEdit_PW) {
            // Tab leads from the account field to the password, and from anywhere else, no focus
            // included, to the account field.
            if (CR4UIEdit::FocusedEdit() == m_pEdit_ID)
                m_pEdit_PW->SetFocus();
            else
                m_pEdit_ID->SetFocus();
        }
        return true;
    }
    if (m_pGroup_ServerList && m_pGroup_ServerList->IsVisible()) {
        const int n = int(m_ServerList.size());
        switch (key) {
        case dik::Return:
        case dik::NumpadEnter:
            // The forced true consumes the key even if RowName gives null for index -1 and
            // ReceiveMessage refuses it.
            return ReceiveMessage(RowName(m_iSelectedIndex), UIMSG_STRING_DBLCLICK) || true;
        case dik::Up:
            if (n == 0)
                return false;
            // The selection wraps at the ends: with 3 entries, Up from 0 goes to 2 and Down from 2
            // goes to 0.
            SelectServer(m_iSelectedIndex - 1 < 0 ? n - 1 : m_iSelectedIndex - 1);
            return true;
        case dik::Down:
            if (n == 0)
                return false;
            SelectServer(m_iSelectedIndex + 1 >= n ? 0 : m_iSelectedIndex + 1);
            return true;
        default:
            return false;
        }
    }
    if (m_bNoticesPlaced && key == dik::Return) {
        // Each panel's OK button leads to ShowServerList, so the first one can stand for whichever
        // panel is open.
        if (m_pBtn_NoticeOK[0])
            ReceiveMessage(m_pBtn_NoticeOK[0], UIMSG_PRESSED);
        return true;
    }
    return false;
}
