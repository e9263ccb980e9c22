/*
 * Leads the player back to the character list by reconnecting to the same game server.
 * ReturnToCharacterSelect starts the timed reconnect and returns at once; its callback later
 * switches to character selection, or to the log-in screen on failure. Message boxes opened in the
 * meantime are carried across the switch.
 */
#include "client/procedures/ReturnToCharacterSelect.h"

#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/GameReconnect.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<const CUIMessageBox*> VisibleBoxes()
{
    // The pointers serve only for comparison later and are never followed, so a box destroyed
    // during the wait does no harm.
    std::vector<const CUIMessageBox*> shown;
    if (MessageBoxManager)
        for (const auto& [text, box] : MessageBoxManager->Boxes())
            if (box && box->IsVisible())
                shown.push_back(box.get());
    return shown;
}

// Switches to the procedure; the boxes shown now that were not shown at the start stay open.
void SwitchTo(CGameProcedure* procedure, const std::vector<const CUIMessageBox*>& shownAtStart)
{
    // Gathered before the switch, because afterwards visibility no longer tells which boxes were
    // open.
    std::vector<CUIMessageBox*> keep;
    if (MessageBoxManager)
        for (const auto& [text, box] : MessageBoxManager->Boxes())
            if (box && box->IsVisible() && std::find(shownAtStart.begin(), shownAtStart.end(), box.get()) == shownAtStart.end())
                keep.push_back(box.get());
    CGameProcedure::ProcActiveSet(procedure);
    for (CUIMessageBox* box : keep)
        box->SetVisible(true);
    if (!keep.empty())
        MessageBoxManager->FocusLastVisible();
}

} // namespace

bool CanReturnToCharacterSelect() { return GameSocket && !GameReconnect::Running(); }

void ReturnToCharacterSelect()
{
    if (!CanReturnToCharacterSelect())
        return;
    if (OwnPlayer && FXManager)
        FXManager->Stop(OwnPlayer->m_iID, 30001, 30001, true);
    // Read before Start, which disconnects the socket.
    const std::string host = GameSocket->Host();
    const int port = GameSocket->Port();
    // The visible boxes are recorded here, when the callback is created, and not when it runs.
    GameReconnect::Start(host, port, kReturnWaitSeconds, [shownAtStart = VisibleBoxes()](int error) {
        if (error != 0) {
            ReLogInPending = false;
            if (ProcLogIn && ActiveProcedure != ProcLogIn)
                SwitchTo(ProcLogIn, shownAtStart);
            // Posted after the switch, so the notice opens on the log-in screen.
            CGameProcedure::MessageBoxPost(GetText(1601), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
            return;
        }
        // Set before the switch, so the flag already holds when the character-selection procedure
        // becomes active.
        ReLogInPending = true;
        if (ProcCharacterSelect && ActiveProcedure != ProcCharacterSelect)
            SwitchTo(ProcCharacterSelect, shownAtStart);
    });
}
