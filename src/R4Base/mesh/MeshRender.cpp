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

} // namespace meshrender
