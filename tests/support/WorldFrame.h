#pragma once
// The world's passes of a frame of play in their order (sky, terrain, shapes, birds, the alpha-sorted
// primitives, the weather), for tests and benchmarks that draw a world without the rest of play. The
// caller begins and ends the scene.
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/world/CR4WorldBase.h"

inline void DrawWorldPasses(CR4WorldBase& world)
{
    world.RenderSky();
    world.RenderTerrain();
    world.RenderShapes();
    world.RenderBirds();
    CR4AlphaPrimitiveManager::Render();
    world.RenderWeather();
}
