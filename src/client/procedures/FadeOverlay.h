#pragma once
// A black rectangle over the whole view port, blended by its alpha: the fade of a screen that is about to
// hand over to the next one. Drawn last in the frame; the states and lights it changes are put back.
#include "platform/device/RenderDevice.h"

#include <cstdint>

// alpha 0 is invisible, 255 fully black. Lights and texture stage 0 are off for the draw only.
void DrawFadeOverlay(wf::gfx::RenderDevice& device, std::uint8_t alpha);
