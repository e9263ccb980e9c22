// Requests every procedure may send: version check, game-server log-in and character selection.
#include "client/procedures/CGameProcedure.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/players/CPlayerMySelf.h"

#include <vector>

namespace {

// Writes a string as a two-byte length, low byte first, followed by the bytes without a
// terminator. The text is cut at 65535 bytes so that the length always matches what follows; 300
// characters give the prefix 0x2C 0x01.
void PutString(std::vector<std::uint8_t>& out, const std::string& s)
{
    const std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    out.push_back(std::uint8_t(n));
    out.push_back(std::uint8_t(n >> 8));
    out.insert(out.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
}

} // namespace

void CGameProcedure::MsgSend_VersionCheck()
{
    if (!GameSocket)
        return;
    const std::uint8_t opcode = std::uint8_t(GameOpcode::VersionCheck);
    GameSocket->Send(&opcode, 1);
    // Sending goes off only after the request has been handed to the socket, so the opcode must
    // stay ahead of this call.
    GameSocket->SetSendingEnabled(false);
}

void CGameProcedure::MsgSend_GameServerLogIn()
{
    if (!GameSocket)
        return;
    std::vector<std::uint8_t> out{std::uint8_t(GameOpcode::GameServerLogIn)};
    PutString(out, AccountID);
    PutString(out, AccountPassword);
    GameSocket->Send(out.data(), int(out.size()));
}

void CGameProcedure::MsgSend_CharacterSelect()
{
    // Without a player the name is empty and the zone and select kind are 0, so the packet keeps
    // the same fields in the same order.
    const std::string name = OwnPlayer ? OwnPlayer->m_szName : std::string();
    const int zone = OwnPlayer ? OwnPlayer->m_iZone : 0;
    std::vector<std::uint8_t> out{std::uint8_t(GameOpcode::CharacterSelect)};
    PutString(out, AccountID);
    PutString(out, name);
    out.push_back(OwnPlayer ? OwnPlayer->m_iSelectKind : 0);
    out.push_back(std::uint8_t(zone));
    if (GameSocket)
        GameSocket->Send(out.data(), int(out.size()));
    WriteLog("MsgSend_CharacterSelect - name({}) zone({})", name, zone);
}

void CGameProcedure::ReportServerConnectFailure(const std::string& serverName, int errorCode, int behaviour)
{
    // The formatted text is also the key of the box, so the same server and error code reuse one
    // box.
    MessageBoxPost(format_text_resource(2905, serverName, errorCode), "", 0, behaviour);
}
