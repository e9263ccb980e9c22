#include "R4Base/primitive/__ColorValue.h"

__ColorValue ColorValueFromD3DCOLOR(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

std::uint32_t ColorValueToD3DCOLOR(const __ColorValue& c)
{
    // Through a signed 64-bit value so that negative or huge components wrap instead of being undefined.
    auto part = [](float v) {
        const float scaled = v * 255.0f;
        if (!(scaled > -9.2e18f && scaled < 9.2e18f))
            return std::uint32_t(0);
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
    };
    return ((part(c.a) & 0xFF) << 24) | ((part(c.r) & 0xFF) << 16) | ((part(c.g) & 0xFF) << 8) | (part(c.b) & 0xFF);
}
