/*
 * Looks up the message window, the connection and the world at each call, so when one is missing
 * the answer is nothing, false or null.
 */
#include "client/startup/GamePlayerHost.h"

#include "client/chat/CUIMessageWnd.h"
#include "client/net/CAPISocket.h"
#include "client/players/MainProcHost.h"
#include "client/world/CR4WorldManager.h"

void GamePlayerHost::AddMessage(const std::string& text, std::uint32_t colour)
{
    if (CUIMessageWnd* window = TheMainProcHost().Windows().messageWnd)
        window->AddMsg(text, colour);
}

bool GamePlayerHost::Send(const std::uint8_t* data, int length)
{
    // Checks the place of the pointer first, then the connection itself.
    CAPISocket* socket = m_socket ? *m_socket : nullptr;
    return socket && socket->Send(data, length);
}

CR4WorldBase* GamePlayerHost::World() { return WorldManager ? WorldManager->World() : nullptr; }

bool GamePlayerHost::WorldIndoor() { return WorldManager && WorldManager->IsIndoor(); }
