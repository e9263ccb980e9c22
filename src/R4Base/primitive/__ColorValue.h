#pragma once
// Colour as four floats 0..1, and its conversion from and to packed A8R8G8B8.
#include <cstdint>

struct __ColorValue {
    float r, g, b, a;
};

__ColorValue ColorValueFromD3DCOLOR(std::uint32_t argb);
// Each component times 255, truncated toward zero and kept to its low 8 bits; nothing is clamped, so a
// value outside 0..1 wraps.
std::uint32_t ColorValueToD3DCOLOR(const __ColorValue& c);
