#include "client/startup/ShellMessageBoxHost.h"

#include "R4Base/base/BasePath.h"
#include "client/app/GameTitle.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcedure.h"
#include "client/startup/WndProcMain.h"
#include "platform/base/Paths.h"
#include "platform/process/StartProgram.h"

void ShellMessageBoxHost::SendPacket(const std::vector<std::uint8_t>& payload)
{
    if (GameSocket && !payload.empty())
        GameSocket->Send(payload.data(), int(payload.size()));
}

void ShellMessageBoxHost::PostQuit(int exitCode)
{
    PostQuitMessage(exitCode);
}

int ShellMessageBoxHost::RegenerationState() const
{
    return OwnPlayer ? OwnPlayer->m_iRegenerationState : 0;
}

void ShellMessageBoxHost::SetRegenerationState(int state)
{
    if (OwnPlayer)
        OwnPlayer->m_iRegenerationState = state;
}

bool ShellMessageBoxHost::StartSettingsProgram()
{
    // The settings file as start-up read it, named as it lies on the disk.
    return platform::StartSettingsProgram(
        platform::ResolveExisting(platform::WidenPath(BasePath + "Option.ini")).string(), kGameTitle);
}
