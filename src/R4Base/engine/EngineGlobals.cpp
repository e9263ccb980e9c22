/*
 * Holds the device pointer and frame time shared across the engine.
 */
#include "R4Base/engine/EngineGlobals.h"

wf::gfx::RenderDevice* EngineDevice = nullptr;
float FrameTime = 0.0f;
