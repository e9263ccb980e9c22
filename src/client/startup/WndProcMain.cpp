/*
 * Routes window events, socket notifications and text changes to the game's global objects.
 * WndProcMain picks the action by the event's kind, and Close and Wheel then act differently when
 * the procedure of play is active. Paths that end the program go through PostQuitMessage, whose
 * code GameMain returns once its loop has stopped.
 */
#include "client/startup/WndProcMain.h"

#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "client/chat/CUIChat.h"
#include "client/cursor/CGameCursor.h"
#include "client/cursor/GameCursorHandle.h"
#include "client/hud/CUIExitMenu.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procmain/CGameProcMain.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/window/EventPump.h"

void PostQuitMessage(int exitCode)
{
    platform::EventPump::PostQuit(exitCode);
}

namespace {

// Disconnects and quits at once outside play, in play when no exit menu exists, and with Alt when
// no combat countdown is running.
void Close(bool alt)
{
    if (ProcMain && ActiveProcedure == ProcMain) {
        // The close button offers the exit menu; with Alt held it quits, in combat at the countdown's end.
        if (!alt && ProcMain->m_pUIExitMenu) {
            ProcMain->m_pUIExitMenu->SetVisible(true);
            return;
        }
        // A timer of exactly -1 means no countdown; any other value, 0 included, counts as combat.
        if (alt && ProcMain->m_fCombatTimer != -1.0f) {
            if (ProcMain->m_pUIChatDlg)
                ProcMain->m_pUIChatDlg->AddChatMsg(ChatNormal, GetText(7634), 0xFFFF0000);
            // Only marks the wish to quit; the connection stays open and no quit is posted here.
            ProcMain->m_iExitMode = 2;
            return;
        }
    }
    if (GameSocket)
        GameSocket->Disconnect();
    PostQuitMessage(0);
}

// Offers the turn to the message box, the two ranking windows, the focused window and last the
// camera. The first that takes it ends the search, so one turn cannot both scroll a list and zoom.
void Wheel(int delta)
{
    if (MessageBoxManager) {
        CUIMessageBox* box = MessageBoxManager->FocusedBox();
        if (box && box->IsVisible() && box->HandleMouseWheel(delta))
            return;
    }
    const bool playing = ProcMain && ActiveProcedure == ProcMain;
    // The casts give both pointers one type, which the braced list needs; drop info is asked
    // before rankings.
    if (playing)
        for (CR4UIBase* w : {static_cast<CR4UIBase*>(ProcMain->m_pUIDropInfo),
                             static_cast<CR4UIBase*>(ProcMain->m_pUIRankings)})
            if (w && w->IsVisible() && GameInput && w->HandleMouseWheel(delta)) // each one tests the cursor itself
                return;
    if (UIManager) {
        CR4UIBase* focused = UIManager->FocusedUI();
        if (focused && focused->IsVisible() && focused->HandleMouseWheel(delta))
            return;
    }
    // A delta of 120 zooms by 6, and -120 by -6.
    if (playing && GameEngine)
        GameEngine->CameraZoom(float(delta) * 0.05f);
}

} // namespace

void WndProcMain(const platform::WindowEvent& event)
{
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind) {
    case Kind::Close:
        Close(event.alt);
        break;
    case Kind::Quit:
        // The system's request is not the player's click: it ends the program also during play.
        if (GameSocket)
            GameSocket->Disconnect();
        PostQuitMessage(0);
        break;
    case Kind::Activate:
        // Focus is dropped and given back to the same edit, so it goes through both focus steps
        // again when the window becomes active.
        if (CR4UIEdit* edit = CR4UIEdit::FocusedEdit()) {
            edit->KillFocus();
            edit->SetFocus();
        }
        WindowActive = true;
        break;
    case Kind::Deactivate:
        WindowActive = false;
        break;
    case Kind::Wheel:
        Wheel(event.wheelDelta);
        break;
    }
}

void WndProcSocket(platform::SocketEvent event)
{
    // Read notifications need nothing here; only a close goes on.
    if (event != platform::SocketEvent::Close)
        return;
    if (ProcLogIn)
        ProcLogIn->SetConnectGuard(0.0f);
    // With the notice disabled, the log line and the socket's release below are skipped too, not
    // just the message box.
    if (!DisconnectNoticeEnabled)
        return;
    CGameProcedure::MessageBoxPost(GetText(1601), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_EXIT);
    if (OwnPlayer)
        WriteLog("Socket Closed... Zone({}) Pos({:.1f}, {:.1f}, {:.1f}) Exp({})", OwnPlayer->m_iZone,
                 OwnPlayer->Position().x, OwnPlayer->Position().y, OwnPlayer->Position().z, OwnPlayer->m_iExp);
    else
        WriteLog("Socket Closed...");
    if (GameSocket)
        GameSocket->Release();
}

void WndProcEditChanged()
{
    // Handle 4 is the normal arrow; its software image is index 3.
    constexpr GameCursorHandle normal = 4;
    // Each cursor kind has its own lock: the software cursor is asked itself, the system cursor is
    // guarded by CursorLocked.
    if (SoftwareCursor) {
        if (!SoftwareCursor->IsLocked())
            SoftwareCursor->SetCurrentIndex(CursorImageIndex(normal));
    } else if (!CursorLocked) {
        SetSystemCursor(normal);
    }
}
