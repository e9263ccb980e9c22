#pragma once
// The glow upgraded items show in the item windows: one rectangle filled with a colour, and the inventory's
// glow over an icon (a faint fill and a brighter 2-pixel frame, added to what is below). The level and the
// strength of the glow come from GetItemUpgradeLevel and GetUpgradeGlowAlpha (client/base/ItemUpgrade.h).
#include "R4Base/ui/UITypes.h"

#include <cstdint>

namespace wf::gfx {
class RenderDevice;
}

// Two triangles as one fan of pre-transformed coloured vertices (position, reciprocal w, colour) at
// (left, top), (right, top), (right, bottom), (left, bottom), each minus half a pixel, depth 0.000001 and
// reciprocal w 0.99. The caller sets the vertex format and the blend states and puts them back.
void FillGlowRect(wf::gfx::RenderDevice& device, int left, int top, int right, int bottom, std::uint32_t argb);

// The glow colour (alpha 255; red 255, green 230, blue 180, each times factor, truncated) of a factor
// clamped to 1.
std::uint32_t GlowColor(float factor);

// The inventory's glow of strength s over rect: nothing for s up to 0.01; otherwise the rect filled with
// GlowColor(s x 0.22) and its 2-pixel frame (top and bottom rows over the whole width, the sides between
// them) with GlowColor(s x 0.9), untextured and added to the target (source and destination factor one).
// The states it changes are read first and put back afterwards.
void DrawUpgradeGlow(wf::gfx::RenderDevice& device, const UIRect& rect, float strength);
