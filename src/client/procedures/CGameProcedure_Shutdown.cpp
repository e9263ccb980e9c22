// The end of the run: sockets and effects go first, the per-character settings are saved, the ending
// screen of the player's nation shows for a second, the display mode comes back, the window positions
// are saved, then the procedures, managers and engine go.
#include "client/procedures/CGameProcedure.h"

#include "R4Base/eng/CGameEng.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/tables/GameTables.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/cursor/CGameCursor.h"
#include "client/hud/CUIEndingDisplay.h"
#include "client/hud/CUILoading.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/procmain/CGameProcMain.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/world/CR4WorldManager.h"

// The pause can be replaced by assigning another function. ReleaseStatics calls it without a test,
// so it must not be left empty, whereas RestoreDisplayMode is tested and may be.
std::function<void(int)> CGameProcedure::ShutdownPause = [](int ms) { CGameProcedure::WaitWhilePumping(ms); };
std::function<void()> CGameProcedure::RestoreDisplayMode;

// Clears the pointer after the delete, so later null tests on the global hold. A global that was
// never created is fine, since deleting null does nothing.
template <typename T>
static void DeleteGlobal(T*& p)
{
    delete p;
    p = nullptr;
}

void CGameProcedure::ReleaseStatics()
{
    DeleteGlobal(GameSocket);
    DeleteGlobal(FXManager);

    // Both settings go under a key built from the account, the server and the character slot, so
    // those values must still be those of the character being left.
    if (OwnPlayer) {
        const std::int32_t run = OwnPlayer->m_bRunMode;
        RegPutSetting("UserRun", &run, sizeof run);
    }
    if (GameEngine) {
        // The view mode passes through a signed byte before it is widened to the four stored
        // bytes, so 255 would be stored as -1.
        const std::int32_t mode = std::int8_t(GameEngine->ViewMode());
        RegPutSetting("CameraMode", &mode, sizeof mode);
    }

    // Without a player or a row for the nation the screen is skipped, but the pause below still
    // runs.
    if (OwnPlayer)
        if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(OwnPlayer->m_eNation)) {
            CUIEndingDisplay ending;
            ending.SetFileName(row->Column(39));
            ending.LoadFromFile();
            ending.Render();
            ending.Release();
        }
    ShutdownPause(1000);
    if (RestoreDisplayMode)
        RestoreDisplayMode();

    // Visibility and position are read from the live windows, so this has to come before ProcMain
    // is deleted.
    if (ProcMain) {
        SaveUIPosition("Wnd_Chat", ProcMain->m_pUIChatDlg);
        SaveUIPosition("Wnd_Hotkey", ProcMain->m_pUIHotKeyDlg);
        SaveUIPosition("Wnd_Help", ProcMain->m_pUIHelp);
        SaveUIPosition("Wnd_Party", ProcMain->m_pUIPartyOrForce);
        SaveUIPosition("Wnd_Msg", ProcMain->m_pUIMsgDlg);
    }

    // Cleared before the deletes, so neither pointer is left aimed at a deleted procedure.
    ActiveProcedure = PreviousProcedure = nullptr;
    DeleteGlobal(ProcLogIn);
    DeleteGlobal(ProcNationSelect);
    DeleteGlobal(ProcCharacterSelect);
    DeleteGlobal(ProcCharacterCreate);
    DeleteGlobal(ProcMain);
    DeleteGlobal(OwnPlayer);
    DeleteGlobal(OtherPlayerMgr);
    DeleteGlobal(WorldManager);
    DeleteGlobal(LoadingScreen);
    DeleteGlobal(MessageBoxManager);
    DeleteGlobal(UIManager);
    DeleteGlobal(GameInput);
    DeleteGlobal(SoftwareCursor);
    // The engine goes last and so still exists while the destructors above run.
    DeleteGlobal(GameEngine);
}
