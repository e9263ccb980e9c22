#include "client/procedures/ReturnToCharacterSelect.h"

#include "R4Base/base/StandIn.h"
#include "client/net/CAPISocket.h"
#include "client/procedures/CGameProcCharacterSelect.h"

#include <string>

void ReturnToCharacterSelect()
{
    WF_STANDIN(ReturnToCharacterSelect); // the own character's effect is not stopped yet
    if (!GameSocket)
        return;
    const std::string host = GameSocket->Host();
    const int port = GameSocket->Port();
    DisconnectNoticeEnabled = false;
    GameSocket->Disconnect();
    // The wait answers window events, so the window keeps responding.
    CGameProcedure::WaitWhilePumping(4000);
    GameSocket->Connect(GameSocketPump, host, port);
    DisconnectNoticeEnabled = true;
    ReLogInPending = true;
    CGameProcedure::ProcActiveSet(ProcCharacterSelect);
}
