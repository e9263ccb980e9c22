#pragma once
// Everything a message box's answer does outside the toolkit: packets on the game socket, quitting,
// and the game objects the behaviour codes reach (own character, party, trade, clan, party board).
// The game shell installs its host; the defaults do nothing (and find no settings program), so boxes
// work before the game objects exist and in tests.
#include <cstdint>
#include <string>
#include <vector>

class CUIMessageBoxHost {
public:
    virtual ~CUIMessageBoxHost() = default;

    // One payload, opcode byte first, handed to the game socket's Send.
    virtual void SendPacket(const std::vector<std::uint8_t>& payload) {}
    // Posts the quit message with the exit code.
    virtual void PostQuit(int exitCode) {}
    // When the main game procedure is active, it releases its sounds before a quit.
    virtual void ReleaseMainSound() {}
    // The own character's regeneration request state (0 without a character).
    virtual int RegenerationState() const { return 0; }
    virtual void SetRegenerationState(int state) {}
    // The own character's current event object identifier; false without one.
    virtual bool CurrentEventObject(std::uint16_t& id) const { return false; }
    // The clan name typed in the clan-name window (at most 20 bytes are sent).
    virtual std::string PendingClanName() const { return {}; }
    virtual void PartyOrForceLeave() {}
    virtual void ClanJoinReply(int accept) {}
    virtual void AcceptTrade(int reason) {}
    virtual void CancelTrade(int reason) {}
    virtual void PartyBoardRegister() {}
    virtual void PartyBoardUnregister() {}
    // Starts the settings program; false when there is none or it could not be started, in which case
    // the player has been told why.
    virtual bool StartSettingsProgram() { return false; }
};
