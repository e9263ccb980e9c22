/*
 * Blends two packed colours byte by byte, so no channel carries into its neighbour.
 */
#include "R4Base/sky/ValueFade.h"

namespace skyfade {

std::uint32_t InterpolateColor(std::uint32_t start, std::uint32_t target, float progress)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int s = int((start >> shift) & 0xFF), t = int((target >> shift) & 0xFF);
        // The signed difference lets channels fall: 200 to 100 at 0.5 gives 150.
        const int c = s + static_cast<int>(float(t - s) * progress);
        out |= std::uint32_t(c & 0xFF) << shift;
    }
    return out;
}

} // namespace skyfade
