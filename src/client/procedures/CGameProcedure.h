#pragma once
// The base of the game procedures, the states of the client: log-in, nation selection, character
// selection, character creation and play. Exactly one is active; the frame loop calls its Tick and
// Render once a frame and carries out a switch asked with ProcActiveSet at the start of the next frame.
// The base update reads the input, feeds message boxes and the interface, takes screenshots and pumps
// the received packets into ProcessPacket, whose base handles the opcodes every procedure understands.
//
// The class is split by concern: CGameProcedure.cpp (switch, frame, keys), CGameProcedure_Recv.cpp
// (packet handling), CGameProcedure_Send.cpp (requests), CGameProcedure_Statics.cpp (message boxes,
// settings store, window positions, cursors, loading screen).
#include "client/base/CGameBase.h"
#include "client/cursor/GameCursorHandle.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

class CAPISocket;
class CR4UIBase;
class CR4SndObj;
class Packet;
namespace platform {
class SocketPump;
}

class CGameProcedure : public CGameBase {
public:
    CGameProcedure();
    ~CGameProcedure() override;

    virtual int MsgRecv_VersionCheck(Packet& packet);
    virtual int MsgRecv_GameServerLogIn(Packet& packet);
    virtual bool MsgRecv_CharacterSelect(Packet& packet);
    virtual void MsgSend_CharacterSelect();
    virtual void Init() {}
    virtual void Tick();
    virtual void Render();
    virtual void ProcessUIKeyInput(bool enabled = true);
    virtual bool ProcessPacket(Packet& packet);

    static void ProcActiveSet(CGameProcedure* procedure);
    // The shut-down sequence, once after the frame loop.
    static void ReleaseStatics();
    static void MsgSend_VersionCheck();
    static void MsgSend_GameServerLogIn();
    static void ReportServerConnectFailure(const std::string& serverName, int errorCode, int behaviour);

    // --- statics shared by every procedure and many windows ---
    static std::string MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                                      int behaviour);
    static void MessageBoxClose(const std::string& text);
    static void MessageBoxCloseAll();
    static std::string GetRegistryKeyPath();
    static bool RegPutSetting(const std::string& valueName, const void* data, std::uint32_t size);
    static bool RegGetSetting(const std::string& valueName, void* buffer, std::uint32_t size);
    static void SaveUIPosition(const std::string& valueName, CR4UIBase* window);
    static void LoadUIPosition(const std::string& valueName, CR4UIBase* window, int defaultX, int defaultY);
    static void SetGameCursor(GameCursorHandle cursor, bool lock = false);
    static void RestoreGameCursor();
    static void SetLoadingScreen(int kind);

    // Takes the screenshot of the frame now (what the numeric-pad minus key does). Returns the file name,
    // empty when nothing was written.
    static std::string CaptureScreen();

    // How the base waits while it reconnects (a server change): the program pumps its window events so
    // the window never stops answering; the default just sleeps.
    static std::function<void(int milliseconds)> WaitWhilePumping;
    // The one-second pause of the ending screen (tests skip it).
    static std::function<void(int milliseconds)> ShutdownPause;
    // Gives the desktop its display mode back at shut-down, after the ending screen's pause and before
    // the window positions are saved (the program's window does it; nothing by default).
    static std::function<void()> RestoreDisplayMode;
    // The local time for screenshot names (tests fix it).
    static std::function<std::tm()> LocalTime;

protected:
    // Offers the packet to the opcodes every procedure understands; when the base does not take it, the
    // read position is put back so the procedure reads the packet from where it was.
    bool ProcessBasePacket(Packet& packet);
};

// --- the game globals (owned by start-up and shut-down) ---
extern CAPISocket* GameSocket;
// The readiness pump the game socket reports through (owned by the program).
extern platform::SocketPump* GameSocketPump;
extern CGameProcedure* ActiveProcedure;
extern CGameProcedure* PreviousProcedure;
class CGameProcLogIn;
class CGameProcNationSelect;
class CGameProcCharacterSelect;
class CGameProcCharacterCreate;
class CGameProcMain;
extern CGameProcLogIn* ProcLogIn;
extern CGameProcNationSelect* ProcNationSelect;
extern CGameProcCharacterSelect* ProcCharacterSelect;
extern CGameProcCharacterCreate* ProcCharacterCreate;
extern CGameProcMain* ProcMain;
extern std::string AccountID;
extern std::string AccountPassword;
extern std::string ServerName;
extern int CharacterSlotIndex;
extern bool ReLogInPending;
extern bool DisconnectNoticeEnabled;
extern bool CursorLocked;
extern GameCursorHandle RememberedCursor;
extern bool UIKeyDownConsumed;
extern bool UIKeyUpConsumed;
extern bool WindowActive;
extern CR4SndObj* ProcedureMusic;
// The seven cursors by the order start-up loads them: numbers 4, 5, 2, 3, 1, 7, 6.
extern std::array<GameCursorHandle, 7> GameCursors;

// The client's version, checked against the server's answer.
constexpr int kClientVersion = 1298;
