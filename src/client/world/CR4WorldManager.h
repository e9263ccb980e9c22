#pragma once
// The holder of the current world (none until a zone is entered). InitWorld replaces the world on a
// zone change: the indoor world for zone 510, the outdoor world for every other zone with a Zones row.
#include "client/base/CGameBase.h"

#include <functional>

class CR4WorldBase;

class CR4WorldManager : public CGameBase {
public:
    // Installs the game's answers to what the worlds ask (own player, loading screen, settings).
    CR4WorldManager();
    ~CR4WorldManager() override;
    CR4WorldManager(const CR4WorldManager&) = delete;
    CR4WorldManager& operator=(const CR4WorldManager&) = delete;

    // Replaces the world with a new one for zone and loads it. Without a Zones row for the zone the
    // old world, the own player's zone and the other characters stay as they were, and the result is
    // false. Otherwise the own player's zone becomes zone, the other characters are released, the new
    // world loads (its failures leave it answering empty values) and its width goes to the map.
    bool InitWorld(int zone);

    CR4WorldBase* World() const { return m_pWorld; }
    bool IsIndoor() const { return m_bIndoor; }

    // Receives the new world's width after each zone change (the state bar's minimap sets its map
    // size from it); nothing while unset.
    std::function<void(float width)> MapWidthChanged;

    // Makes the world of a zone (indoor for the indoor zone); while unset, the indoor and outdoor worlds
    // of the engine. Tests put fake worlds in place with it.
    using WorldFactory = std::function<CR4WorldBase*(int zone, bool indoor)>;
    static void SetWorldFactory(WorldFactory factory);

private:
    bool m_bIndoor = false;
    CR4WorldBase* m_pWorld = nullptr;
};

extern CR4WorldManager* WorldManager;
