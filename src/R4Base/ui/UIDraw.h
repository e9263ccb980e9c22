#pragma once
// Immediate drawing of the toolkit's untextured outlines and boxes on the engine device (pre-transformed
// vertices, no texture, colour from the diffuse colour). Each call reads the states it changes and puts
// them back. Nothing is drawn while there is no device.
#include <cstdint>
#include <vector>

struct UIColorVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};

struct UITexVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

namespace ui_draw {

enum class Prim { LineList, LineStrip, TriangleFan, TriangleList };

// Draws vertices as the primitive type; with indices, an indexed draw of 16-bit indices.
// blendOverride: switch depth test, fog and alpha blending off and set source-alpha blending, as the
// list outline wants.
void DrawColored(Prim prim, const UIColorVertex* vertices, std::uint32_t vertexCount, std::uint32_t primCount,
                 const std::uint16_t* indices = nullptr, std::uint32_t indexCount = 0, bool plainStates = false);

} // namespace ui_draw
