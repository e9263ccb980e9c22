#pragma once
// The log-in procedure: the log-in window over its background, the intro music, the login-server
// addresses from Server.ini, the account log-in, the notice and the server list, then the connection to
// the chosen game server, its version check and game-server log-in, which hands over to nation
// selection or character selection.
#include "client/procedures/CGameProcedure.h"
#include "client/procedures/LogInBackground.h"

#include <memory>
#include <string>
#include <vector>

class CUILogIn_1298;

class CGameProcLogIn_1298 : public CGameProcedure {
public:
    // Addresses Server.ini may name; a larger count reads only these (logged).
    static constexpr int kMaxLogInServers = 256;
    static constexpr int kMaxAddressLength = 31;

    CGameProcLogIn_1298();
    ~CGameProcLogIn_1298() override;

    void Release() override;
    void ReleaseBackgrounds();
    // Loads the custom backgrounds ("UI\\ashvale\\login_bg" and "server_bg" beside the client) and hides
    // the window's stock images when at least one was found.
    void LoadBackgrounds();
    const LogInBackground& Background(int i) const { return m_Backgrounds[i ? 1 : 0]; }
    // The background drawn this frame: the server one while the server list shows, else the log-in one,
    // else whichever exists; null for none.
    const LogInBackground* CurrentBackground() const;
    int MsgRecv_VersionCheck(Packet& packet) override;
    int MsgRecv_GameServerLogIn(Packet& packet) override;
    void Init() override;
    void Tick() override;
    void Render() override;
    bool ProcessPacket(Packet& packet) override;

    bool MsgSend_AccountLogIn();
    // Connects the game socket to the selected game server (the procedure in ProcLogIn).
    static void ConnectToGameServer();
    // Ends the program with the exit code (installed by the program; tests record it).
    static std::function<void(int)> PostQuit;

    CUILogIn_1298* Window() const { return m_pUILogIn.get(); }
    const std::string& RegistrationSite() const { return m_szRegistrationSite; }
    float ConnectGuard() const { return m_fConnectGuard; }
    void SetConnectGuard(float seconds) { m_fConnectGuard = seconds; }
    // The login-server addresses read by the last Init.
    const std::vector<std::string>& LogInServers() const { return m_LogInServers; }

private:
    void ConnectToLogInServer();
    void RecvAccountLogIn(Packet& packet, bool alternative);
    void RecvServerList(Packet& packet);
    void RecvNotice(Packet& packet);

    std::unique_ptr<CUILogIn_1298> m_pUILogIn;
    std::string m_szRegistrationSite;
    float m_fConnectGuard = 0.0f;
    std::vector<std::string> m_LogInServers;
    LogInBackground m_Backgrounds[2];
};

// The object start-up makes; it adds nothing to the procedure.
class CGameProcLogIn : public CGameProcLogIn_1298 {};
