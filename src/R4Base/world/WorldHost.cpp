/*
 * Keeps the process's single host in a function-local static, built on first use.
 */
#include "R4Base/world/WorldHost.h"

#include <utility>

WorldHost& TheWorldHost()
{
    static WorldHost host;
    return host;
}

WorldHost SetWorldHost(WorldHost host)
{
    WorldHost previous = std::move(TheWorldHost());
    TheWorldHost() = std::move(host);
    return previous;
}
