#include "R4Base/dungeon/CDungeonManager.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/WorldHost.h"

void CDungeonManager::InitZone(int zone)
{
    if (!Tables().Zones.Find(static_cast<std::uint32_t>(TheWorldHost().OwnZone())))
        WriteLog("Null Zone data : {}", zone);
}
