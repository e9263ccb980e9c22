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

// Sets the vertex format and draws triangleCount triangles of 3 indices each into numVertices vertices
// from memory, in one call.
void DrawIndexedTriangles(wf::gfx::RenderDevice& device, std::uint32_t fvf, const void* vertices,
                          std::uint32_t stride, int numVertices, const std::uint16_t* indices, int triangleCount);

constexpr int TrianglesPerBatch = 1000;

// Draws an indexed triangle list from memory in calls of at most TrianglesPerBatch triangles, the rest in a
// last call. Nothing is drawn for 3 indices or fewer. The vertex format is the caller's.
void DrawIndexedBatches(wf::gfx::RenderDevice& device, const void* vertices, std::uint32_t stride, int numVertices,
                        const std::uint16_t* indices, int numIndices);

} // namespace meshrender

#include "R4Base/math/__Matrix44.h"

#include <cstring>

namespace meshrender {

// The engine matrix as the device takes it (the same layout).
inline wf::gfx::Matrix4 ToDevice(const __Matrix44& m)
{
    wf::gfx::Matrix4 out;
    std::memcpy(&out, &m, sizeof out);
    return out;
}

} // namespace meshrender
