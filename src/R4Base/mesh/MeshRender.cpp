/*
 * Passes triangle lists from the caller's memory to the device. The first two draw functions set
 * the vertex format and make one call, while DrawIndexedBatches leaves the format alone and splits
 * long lists. They take the device by reference, so a caller must test Device() for null first.
 */
#include "R4Base/mesh/MeshRender.h"

#include "R4Base/engine/EngineGlobals.h"

namespace meshrender {

wf::gfx::RenderDevice* Device() { return EngineDevice; }

void DrawTriangles(wf::gfx::RenderDevice& device, std::uint32_t fvf, const void* vertices, std::uint32_t stride,
                   int triangleCount)
{
    device.SetFVF(fvf);
    device.DrawPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, static_cast<std::uint32_t>(triangleCount), vertices,
                           stride);
}

void DrawIndexedTriangles(wf::gfx::RenderDevice& device, std::uint32_t fvf, const void* vertices,
                          std::uint32_t stride, int numVertices, const std::uint16_t* indices, int triangleCount)
{
    device.SetFVF(fvf);
    device.DrawIndexedPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, 0, static_cast<std::uint32_t>(numVertices),
                                  static_cast<std::uint32_t>(triangleCount), indices, vertices, stride);
}

void DrawIndexedBatches(wf::gfx::RenderDevice& device, const void* vertices, std::uint32_t stride, int numVertices,
                        const std::uint16_t* indices, int numIndices)
{
    if (numIndices <= 3)
        return;
    const int triangles = numIndices / 3;
    // 7500 indices make 2500 triangles: two batches of 1000, then 500 more starting at index 6000.
    const int batches = triangles / TrianglesPerBatch;
    // Each batch passes the full vertex array and count, because its indices still refer to the
    // whole mesh.
    const auto count = static_cast<std::uint32_t>(numVertices);
    for (int b = 0; b < batches; ++b)
        device.DrawIndexedPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, 0, count, TrianglesPerBatch,
                                      indices + 3 * TrianglesPerBatch * b, vertices, stride);
    const int rest = triangles - TrianglesPerBatch * batches;
    if (rest > 0)
        device.DrawIndexedPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, 0, count, static_cast<std::uint32_t>(rest),
                                      indices + 3 * TrianglesPerBatch * batches, vertices, stride);
}

} // namespace meshrender
