#include "client/startup/GamePlayerHost.h"

#include "client/net/CAPISocket.h"
#include "client/world/CR4WorldManager.h"

bool GamePlayerHost::Send(const std::uint8_t* data, int length)
{
    CAPISocket* socket = m_socket ? *m_socket : nullptr;
    return socket && socket->Send(data, length);
}

CR4WorldBase* GamePlayerHost::World() { return WorldManager ? WorldManager->World() : nullptr; }

bool GamePlayerHost::WorldIndoor() { return WorldManager && WorldManager->IsIndoor(); }
