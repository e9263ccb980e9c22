/*
 * Computes a gold diamond with a dark red core as ARGB pixels and sets it as a window's icon,
 * without any image file.
 */
#include "platform/window/WindowIcon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<std::uint32_t> MakeWindowIcon()
{
    constexpr int n = kWindowIconSize;
    constexpr float centre = (n - 1) / 2.0f;
    constexpr float outer = n / 2.0f - 1.0f; // the diamond's half diagonal
    constexpr float core = outer * 0.45f;
    std::vector<std::uint32_t> argb(std::size_t(n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance in the diamond's own metric; one pixel of soft edge outside.
            const float d = std::fabs(float(x) - centre) + std::fabs(float(y) - centre);
            // Full up to d = outer - 0.5 and gone at outer + 0.5; d = outer gives 0.5, which
            // becomes alpha 128 below.
            const float cover = std::clamp(outer + 0.5f - d, 0.0f, 1.0f);
            if (cover <= 0.0f)
                continue;
            std::uint32_t r, g, b;
            if (d <= core) {
                r = 0x90, g = 0x10, b = 0x18;
            } else {
                // Lighter towards the top-left, as if lit from there.
                const float light = 1.0f - 0.35f * (float(x + y) / float(2 * (n - 1)));
                // The factor is 1.0 at the top-left corner and 0.65 at the bottom-right, which
                // would take red from 240 down to about 156.
                r = std::uint32_t(0xF0 * light), g = std::uint32_t(0xC0 * light), b = std::uint32_t(0x40 * light);
            }
            const auto a = std::uint32_t(std::lround(cover * 255.0f));
            // Alpha in the top byte matches the ARGB8888 format named in SetWindowIcon.
            argb[std::size_t(y) * n + std::size_t(x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return argb;
}

void SetWindowIcon(SDL_Window* window)
{
    if (!window)
        return;
    std::vector<std::uint32_t> pixels = MakeWindowIcon();
    // The surface borrows the vector's memory, so pixels must live until SDL_FreeSurface.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                                           kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon); // SDL copies the pixels
    SDL_FreeSurface(icon);
}

} // namespace platform
