#pragma once
// What message-box answers do in the running program: packets go to the game socket, quitting posts
// the quit message, the settings program is started through its setting; the answers of play (party
// leave, clan invitation and founding, party board, object events, trade requests) go to the procedure of play through its host.
#include "client/ui/CUIMessageBoxHost.h"

class ShellMessageBoxHost : public CUIMessageBoxHost {
public:
    void SendPacket(const std::vector<std::uint8_t>& payload) override;
    void PostQuit(int exitCode) override;
    int RegenerationState() const override;
    void SetRegenerationState(int state) override;
    bool StartSettingsProgram() override;
    bool CurrentEventObject(std::uint16_t& id) const override;
    void PartyOrForceLeave() override;
    void ClanJoinReply(int accept) override;
    void AcceptTrade(int reason) override;
    void CancelTrade(int reason) override;
    std::string PendingClanName() const override;
    void PartyBoardRegister() override;
    void PartyBoardUnregister() override;
};
