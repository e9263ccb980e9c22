/*
 * Actions are added to a log and questions are answered from public fields that a test sets
 * beforehand. Packets and calls are separate lists, so the order is known within each but not
 * between them.
 */
#pragma once
// A message-box host that captures what the answers do: the payloads handed to the game socket, the
// quit requests and the calls into game objects, in order.
#include "client/ui/CUIMessageBoxHost.h"

#include <string>
#include <vector>

class CaptureMessageBoxHost : public CUIMessageBoxHost {
public:
    void SendPacket(const std::vector<std::uint8_t>& payload) override { packets.push_back(payload); }
    void PostQuit(int exitCode) override { calls.push_back("quit " + std::to_string(exitCode)); }
    void ReleaseMainSound() override { calls.push_back("release sound"); }
    int RegenerationState() const override { return regeneration; }
    // Writes the field that RegenerationState reads back, and leaves no entry in calls.
    void SetRegenerationState(int state) override { regeneration = state; }
    bool CurrentEventObject(std::uint16_t& id) const override
    {
        // The id is written even when the result is false, so a caller has to go by the return
        // value.
        id = eventObject;
        return hasEventObject;
    }
    std::string PendingClanName() const override { return clanName; }
    void PartyOrForceLeave() override { calls.push_back("party leave"); }
    void ClanJoinReply(int accept) override { calls.push_back("clan join " + std::to_string(accept)); }
    void AcceptTrade(int reason) override { calls.push_back("accept trade " + std::to_string(reason)); }
    void CancelTrade(int reason) override { calls.push_back("cancel trade " + std::to_string(reason)); }
    void PartyBoardRegister() override { calls.push_back("board register"); }
    void PartyBoardUnregister() override { calls.push_back("board unregister"); }
    bool StartSettingsProgram() override
    {
        // The attempt is logged before the answer, so it shows up even when the program is
        // reported as not started.
        calls.push_back("settings");
        return hasSettingsProgram;
    }

    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::string> calls;
    int regeneration = 0;
    bool hasEventObject = false;
    std::uint16_t eventObject = 0;
    std::string clanName;
    bool hasSettingsProgram = false;
};
