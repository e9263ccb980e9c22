// Conversion of the plain texture formats to and from 32-bit A8R8G8B8 (alpha in bits 24-31).
#pragma once

#include "platform/device/DeviceTypes.h"

namespace wf::gfx {

class PixelCodec {
public:
    // True for the formats Decode and Encode handle (every plain texture format).
    static bool Supports(Format f);
    // Formats without alpha decode with alpha 0xFF.
    static uint32_t Decode(Format f, const uint8_t* src);
    static void Encode(Format f, uint32_t argb, uint8_t* dst);
    // Decodes `count` pixels of one row.
    static void DecodeRow(Format f, const uint8_t* src, uint32_t count, uint32_t* dst);
};

} // namespace wf::gfx
