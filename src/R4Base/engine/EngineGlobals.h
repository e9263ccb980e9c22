#pragma once
// Engine globals read everywhere. The engine object sets them; tests set them directly.
namespace wf::gfx {
class RenderDevice;
}

// The render device; null before the engine opens it and after it is released. Classes that draw
// do nothing while it is null.
extern wf::gfx::RenderDevice* EngineDevice;

// Seconds the previous frame took.
extern float FrameTime;
