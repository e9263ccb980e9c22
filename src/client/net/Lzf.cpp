/*
 * Expands LZF data in one pass, checking each run against both buffers before copying. Output
 * already written serves as the dictionary for back references. On failure the output may be
 * partly filled, so only the return value tells whether it is usable.
 */
#include "client/net/Lzf.h"

#include <cstring>

std::size_t LzfDecompress(const std::uint8_t* in, std::size_t inLen, std::uint8_t* out, std::size_t outLen)
{
    const std::uint8_t* ip = in;
    const std::uint8_t* const inEnd = in + inLen;
    std::uint8_t* op = out;
    std::uint8_t* const outEnd = out + outLen;

    while (ip < inEnd) {
        std::size_t ctrl = *ip++;
        if (ctrl < 32) {
            const std::size_t len = ctrl + 1;
            if (static_cast<std::size_t>(outEnd - op) < len || static_cast<std::size_t>(inEnd - ip) < len)
                return 0;
            std::memcpy(op, ip, len);
            op += len;
            ip += len;
            continue;
        }
        // The top three bits hold the length: control 0xE0 followed by 5 gives 7 + 5, and 14 bytes
        // after the + 2 below.
        std::size_t len = ctrl >> 5;
        if (len == 7) {
            if (ip >= inEnd)
                return 0;
            len += *ip++;
        }
        if (ip >= inEnd)
            return 0;
        const std::size_t back = ((ctrl & 0x1F) << 8) + *ip++ + 1;
        len += 2;
        if (static_cast<std::size_t>(outEnd - op) < len || static_cast<std::size_t>(op - out) < back)
            return 0;
        const std::uint8_t* ref = op - back;
        // With back 1 and len 3 the last byte is repeated three times; memcpy may not be used on
        // such overlapping ranges.
        if (back >= len) {
            std::memcpy(op, ref, len);
            op += len;
        } else {
            // The copy overlaps its own output (a repeated pattern): byte by byte.
            for (std::size_t i = 0; i < len; ++i)
                *op++ = *ref++;
        }
    }
    return static_cast<std::size_t>(op - out);
}
