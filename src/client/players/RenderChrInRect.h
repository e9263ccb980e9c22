#pragma once
// Draws a character model into a rectangle of the interface: its own viewport and orthographic view of
// the model's front, fog off, the depth buffer cleared inside the rectangle, the finest row of the level
// of detail table. The inventory and creation previews and the mantle shop use it.
#include <cstdint>

class CR4Chr;
struct UIRect;

void RenderChrInRect(CR4Chr* model, const UIRect& rect);
