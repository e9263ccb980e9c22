#pragma once
// The draw calls the mesh classes share.
#include "platform/device/RenderDevice.h"

#include <cstdint>

namespace meshrender {

// The engine's device, or null when there is none.
wf::gfx::RenderDevice* Device();

// Sets the vertex format and draws triangleCount triangles of consecutive vertices from memory.
void DrawTriangles(wf::gfx::RenderDevice& device, std::uint32_t fvf, const void* vertices, std::uint32_t stride,
                   int triangleCount);

} // namespace meshrender
