#include "platform/base/JpegTables.h"

#include <cstdint>

namespace platform {

bool JpegHuffmanTablesFit(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < 2 || p[0] != 0xFF || p[1] != 0xD8)
        return true;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (p[at] != 0xFF || p[at + 1] == 0xFF) { // entropy-coded data, or a fill byte before a marker
            ++at;
            continue;
        }
        const std::uint8_t marker = p[at + 1];
        at += 2;
        // A stuffed zero, TEM, RST0-7 and SOI stand alone; EOI ends the reading.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9 || at + 2 > size)
            return true;
        const std::size_t length = std::size_t(p[at]) << 8 | p[at + 1];
        if (length < 2)
            return true; // the decoder refuses the file itself
        if (marker != 0xC4) {
            at += length;
            continue;
        }
        // Define Huffman tables: [class and id][16 counts][the symbols], repeated over the segment.
        std::size_t t = at + 2;
        std::size_t left = length - 2;
        while (left > 0) {
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16 && t + i < size; ++i) // bytes past the end read as 0
                codes += p[t + i];
            if (codes > 256)
                return false;
            if (left < 17 + codes)
                return true; // the segment does not add up; the decoder refuses the file
            left -= 17 + codes;
            t += 17 + codes;
        }
        at = t;
    }
    return true;
}

} // namespace platform
