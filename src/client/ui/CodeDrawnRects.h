#pragma once
// Immediate rectangles of the code-drawn windows, drawn at once on the engine device inside the
// interface render states (blending is the caller's).
#include "R4Base/ui/UITypes.h"

#include <cstdint>
#include <functional>

// A rectangle whose colour runs from the top edge to the bottom edge; nothing when width or height < 1.
void FillRectGradient(int x, int y, int width, int height, std::uint32_t top, std::uint32_t bottom);
void FillRectSolid(int x, int y, int width, int height, std::uint32_t color);
// A one-pixel frame as four one-pixel gradients.
void DrawRectOutline(int x, int y, int width, int height, std::uint32_t color);
// The body of a tab of the code-drawn windows: bronze when selected, lighter under the cursor, else dark.
void FillTabBody(int x, int y, int width, int height, bool selected, bool hovered);
// Per channel a + (b - a) * t, truncated toward zero.
std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t);

// The rectangles of the HUD state bar's "btn_quest" and "btn_power" buttons while it is visible and has
// both; installed by the main game procedure.
using LauncherAnchorProvider = std::function<bool(UIRect& quest, UIRect& power)>;
void SetLauncherAnchorProvider(LauncherAnchorProvider provider);
// The screen rectangle of launcher button index (from 0).
UIRect GetLauncherButtonRect(int index);
