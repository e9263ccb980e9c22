/*
 * Holds the one current world and swaps it on a zone change. The constructor gives the worlds
 * their way to the player, the loading screen and the options; InitWorld checks the zone, releases
 * the other players, deletes the old world, then makes and loads the next. An installed factory
 * replaces the built-in choice between indoor and outdoor.
 */
#include "client/world/CR4WorldManager.h"

#include "R4Base/dungeon/CDungeonManager.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "R4Base/world/WorldHost.h"
#include "client/app/ClientOptions.h"
#include "client/hud/CUILoading.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"

CR4WorldManager* WorldManager = nullptr;

namespace {

WorldHost GameWorldHost()
{
    WorldHost host;
    // The lambdas look at the globals on each call, so the player may appear or go after the host
    // is installed; the two LOD options below are read once, here.
    host.ownZone = [] { return OwnPlayer ? static_cast<int>(OwnPlayer->m_iZone) : 0; };
    host.ownPosition = [] { return OwnPlayer ? OwnPlayer->Position() : __Vector3{0, 0, 0}; };
    host.loadingProgress = [](const std::string& text, int percent) {
        if (LoadingScreen)
            LoadingScreen->SetProgress(text, percent);
    };
    host.shapeTextureLOD = Options.LOD_Shape;
    host.terrainTextureLOD = Options.LOD_Terrain;
    return host;
}

// A function-local static is made on first use, so a factory can be installed before a manager
// exists.
CR4WorldManager::WorldFactory& Factory()
{
    static CR4WorldManager::WorldFactory factory;
    return factory;
}

} // namespace

void CR4WorldManager::SetWorldFactory(WorldFactory factory)
{
    Factory() = std::move(factory);
}

CR4WorldManager::CR4WorldManager() { SetWorldHost(GameWorldHost()); }

CR4WorldManager::~CR4WorldManager() { delete m_pWorld; }

bool CR4WorldManager::InitWorld(int zone)
{
    if (!Tables().Zones.Find(static_cast<std::uint32_t>(zone))) {
        WriteLog("can't find zone data. (zone : {})", zone);
        return false;
    }
    if (OwnPlayer)
        OwnPlayer->m_iZone = zone;
    if (OtherPlayerMgr)
        OtherPlayerMgr->Release();

    CLogWriter::Write("CR4WorldManager::InitWorld Pre delete");
    // The pointer is cleared so that World() answers null, not a deleted world, while the next one
    // is made.
    delete m_pWorld;
    m_pWorld = nullptr;

    m_bIndoor = zone == CDungeonManager::ZoneNumber;
    if (m_bIndoor)
        WriteLog("CR4WorldManager::InitWorld Pre new Dungeon ZoneID({})", zone);
    else
        WriteLog("CR4WorldManager::InitWorld Pre new Terrain ZoneID({})", zone);
    if (Factory())
        m_pWorld = Factory()(zone, m_bIndoor);
    else if (m_bIndoor)
        m_pWorld = new CDungeonManager();
    else
        m_pWorld = new CR4TerrainManager();
    if (!m_pWorld) {
        WriteLog("CR4WorldManager::InitWorld - no world was made for zone {}", zone);
        return false;
    }
    m_pWorld->InitZone(zone);
    const float width = m_pWorld->GetWidth();
    if (MapWidthChanged)
        MapWidthChanged(width);
    return true;
}
