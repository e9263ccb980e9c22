#include "R4Base/terrain/CR4TerrainManager.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/WorldHost.h"

void CR4TerrainManager::InitZone(int zone)
{
    if (!Tables().Zones.Find(static_cast<std::uint32_t>(TheWorldHost().OwnZone())))
        WriteLog("Null Zone Data : {}", zone);
}
