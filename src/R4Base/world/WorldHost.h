#pragma once
// What the worlds read of the game that holds them: the own player's zone and position, the loading
// screen, and the texture levels of detail of placed shapes and terrain. The game installs its answers
// when it makes the world holder; engine tests install their own. Until then every answer is
// harmless: zone 0, the origin, no loading screen, level 0.
#include "R4Base/math/__Vector3.h"

#include <functional>
#include <string>

struct WorldHost {
    std::function<int()> ownZone;
    std::function<__Vector3()> ownPosition;
    // Shows a text and a percentage on the loading screen and redraws it at once; empty or doing
    // nothing while there is no loading screen.
    std::function<void(const std::string& text, int percent)> loadingProgress;
    int shapeTextureLOD = 0;
    int terrainTextureLOD = 0;

    int OwnZone() const { return ownZone ? ownZone() : 0; }
    __Vector3 OwnPosition() const { return ownPosition ? ownPosition() : __Vector3{0, 0, 0}; }
    void LoadingProgress(const std::string& text, int percent) const
    {
        if (loadingProgress)
            loadingProgress(text, percent);
    }
};

// The one host of the process.
WorldHost& TheWorldHost();
// Puts host in place of the current one and returns the previous one (tests put theirs back).
WorldHost SetWorldHost(WorldHost host);
