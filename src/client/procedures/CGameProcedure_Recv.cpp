// Packet handling shared by every procedure: log-in and character-select answers, the version check that
// switches the cipher on, compressed packets and the server change.
#include "client/procedures/CGameProcedure.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "client/net/CAPISocket.h"
#include "client/net/CompressedPacket.h"
#include "client/net/GameOpcode.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/GameReconnect.h"
#include "client/ui/CUIMessageBox.h"
#include "platform/base/CodePage.h"

namespace {

// Reads the new server's address and the player's zone, then starts the reconnect. The fields must
// be read in this order, as the host's 16-bit length decides where the port begins.
void ServerChange(Packet& packet)
{
    std::string host;
    const int length = packet.ReadUInt16();
    packet.ReadString(host, length);
    const int port = packet.ReadUInt16();
    const std::uint8_t selectKind = packet.ReadUInt8();
    const std::uint8_t zone = packet.ReadUInt8();
    const std::uint8_t loadingKind = packet.ReadUInt8();
    if (OwnPlayer) {
        OwnPlayer->m_iSelectKind = selectKind;
        // The zone is stored as received, whereas MsgRecv_CharacterSelect multiplies its zone by
        // 10.
        OwnPlayer->m_iZone = zone;
    }
    // Set before the socket test, so the loading screen changes even when there is no socket to
    // reconnect.
    CGameProcedure::SetLoadingScreen(loadingKind);
    if (!GameSocket)
        return;

    // Frames go on while the socket reconnects: the version check follows once it is made.
    GameReconnect::Start(host, port, 2.0, [](int error) {
        // Runs once the attempt has ended and captures nothing, so it does not rely on the packet
        // or the locals above still existing.
        if (error != 0) {
            CGameProcedure::ReportServerConnectFailure("Current Zone", error, CUIMessageBox::BEHAVIOR_EXIT);
            return;
        }
        CGameProcedure::MsgSend_VersionCheck();
    });
}

} // namespace

bool CGameProcedure::ProcessBasePacket(Packet& packet)
{
    const std::uint64_t start = packet.ReadPosition();
    // The qualified call is essential: a virtual one would enter the derived ProcessPacket, which
    // calls this method again without end.
    if (CGameProcedure::ProcessPacket(packet))
        return true;
    // The base has read at least the opcode byte by now.
    packet.SetReadPosition(start);
    return false;
}

// Returns whether the opcode is known, not whether its handler succeeded: a refused character
// selection still gives true. The MsgRecv calls are virtual, so a procedure can override an answer
// without repeating this switch.
bool CGameProcedure::ProcessPacket(Packet& packet)
{
    switch (static_cast<GameOpcode>(packet.ReadUInt8())) {
    case GameOpcode::GameServerLogIn:
        MsgRecv_GameServerLogIn(packet);
        return true;
    case GameOpcode::CharacterSelect:
        MsgRecv_CharacterSelect(packet);
        return true;
    case GameOpcode::VersionCheck:
        MsgRecv_VersionCheck(packet);
        return true;
    case GameOpcode::CompressedPacket:
        // The unpacked packet goes through the virtual ProcessPacket, so it may carry opcodes only
        // the derived procedure knows.
        HandleCompressedPacket(packet, [this](Packet& unpacked) { ProcessPacket(unpacked); });
        return true;
    case GameOpcode::ServerChange:
        ServerChange(packet);
        return true;
    default:
        return false;
    }
}

int CGameProcedure::MsgRecv_GameServerLogIn(Packet& packet)
{
    // The base only reads the result byte and returns it; acting on it is left to overrides.
    return packet.ReadUInt8();
}

int CGameProcedure::MsgRecv_VersionCheck(Packet& packet)
{
    const int version = packet.ReadUInt16();
    // The key is optional, so its 8 bytes are read only when they are there.
    const bool hasKey = packet.Remaining() >= 8;
    const std::uint64_t key = hasKey ? packet.ReadUInt64() : 0;
    if (GameSocket) {
        // The cipher takes the answer before sending is enabled, so nothing goes out in between
        // under the old cipher state.
        GameSocket->Cipher().ApplyVersionAnswer(hasKey, key);
        GameSocket->SetSendingEnabled(true);
    }
    if (version != kClientVersion) {
        // One language gets a fixed text; the others see both versions as decimals, 1298 as 1.298.
        const std::string text = platform::UserDefaultLangId() == 0x0404
                                     ? GetText(4803)
                                     : format_text_resource(4801, kClientVersion / 1000.0f, version / 1000.0f);
        MessageBoxPost(text, "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_EXIT);
    }
    return version;
}

bool CGameProcedure::MsgRecv_CharacterSelect(Packet& packet)
{
    const int result = packet.ReadUInt8();
    // A refusal returns before the player or the loading screen is touched.
    if (result != 1) {
        WriteLog("MsgRecv_CharacterSelect - failed({})", result);
        return false;
    }
    const int zone = packet.ReadUInt8();
    // The position arrives as x, z, y in tenths of a unit: 12345 means 1234.5. Only y is signed,
    // so -15 gives a height of -1.5.
    const float x = packet.ReadUInt16();
    const float z = packet.ReadUInt16();
    const float y = packet.ReadInt16();
    const int loadingKind = packet.ReadUInt8();
    SetLoadingScreen(loadingKind);
    // Kept for the log line, because the player's zone is overwritten next. A received zone of 2
    // is stored as 20.
    const int oldZone = OwnPlayer ? OwnPlayer->m_iZone : 0;
    if (OwnPlayer) {
        OwnPlayer->m_iZone = zone * 10;
        OwnPlayer->SetPosition({x / 10.0f, y / 10.0f, z / 10.0f});
        OwnPlayer->m_fHeight = y / 10.0f;
    }
    WriteLog("MsgRecv_CharacterSelect - name({}) zone({} -> {})", OwnPlayer ? OwnPlayer->m_szName : std::string(),
             oldZone, zone * 10);
    return true;
}
