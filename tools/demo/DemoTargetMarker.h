#pragma once
// The demo's target marker: the shape play draws around the selected character, named by the UIs table's
// layout string 14. Its first part is a pointer hovering over the target's head, its second a flat ring that
// play lays over the ground under the target every frame (a quad of four vertices, which is what it drapes).
#include <string>

namespace demo {

struct DemoContext;

// The shape's data name (layout string 14 of both nations' UIs rows).
inline constexpr const char* kTargetMarkerFile = "ui\\demo_targetmarker.r4shape";

// The shape, its two meshes and the ring's picture, all made in code.
bool WriteTargetMarker(const DemoContext& ctx, std::string* error);

} // namespace demo
