#pragma once
// The game's answers to what the characters ask (see PlayerHost): payloads go out on the game
// connection, the world is the world holder's current one; sounds and effects through the base. System
// lines go to the message window of play (the main procedure's, reached through its host); outside play
// there is none and they are not shown.
#include "client/players/PlayerHost.h"

class CAPISocket;

class GamePlayerHost : public PlayerHost {
public:
    // socket: where the game keeps its connection pointer; read at every send.
    explicit GamePlayerHost(CAPISocket* const* socket) : m_socket(socket) {}

    void AddMessage(const std::string& text, std::uint32_t colour) override;
    bool Send(const std::uint8_t* data, int length) override;
    CR4WorldBase* World() override;
    bool WorldIndoor() override;

private:
    CAPISocket* const* m_socket;
};
