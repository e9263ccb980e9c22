/*
 * Converts single pixels between their stored bytes and a 32-bit ARGB value, with one switch case
 * per format in each direction. Narrow channels are widened by repeating their bits and narrowed
 * by dropping the low ones, so a 4, 5 or 6-bit channel survives decoding and encoding unchanged.
 * DecodeRow steps through a row by the format's unit size and calls Decode for each pixel.
 */
#include "platform/device/PixelCodec.h"

#include <cstring>

namespace wf::gfx {
namespace {

uint32_t Expand(uint32_t v, uint32_t bits) {
    // Replicates the high bits so that the largest value becomes 255.
    const uint32_t shifted = v << (8 - bits);
    // With 5 bits, 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. The result has no gaps
    // for widths of 4 bits and up.
    return shifted | (shifted >> bits);
}

// Low byte first, whatever the host's byte order or the pointer's alignment.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void Write16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

} // namespace

bool PixelCodec::Supports(Format f) {
    switch (f) {
    case Format::R8G8B8: case Format::A8R8G8B8: case Format::X8R8G8B8: case Format::R5G6B5:
    case Format::X1R5G5B5: case Format::A1R5G5B5: case Format::A4R4G4B4: case Format::A8:
    case Format::L8: case Format::A8L8:
        return true;
    default:
        return false;
    }
}

uint32_t PixelCodec::Decode(Format f, const uint8_t* p) {
    switch (f) {
    case Format::R8G8B8:
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case Format::A8R8G8B8: {
        uint32_t v;
        // memcpy allows an unaligned source. The value takes the host's byte order, so blue is the
        // first byte on a little-endian machine.
        std::memcpy(&v, p, 4);
        return v;
    }
    case Format::X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case Format::R5G6B5: {
        const uint32_t v = Read16(p);
        return 0xFF000000u | (Expand((v >> 11) & 31, 5) << 16) | (Expand((v >> 5) & 63, 6) << 8) |
               Expand(v & 31, 5);
    }
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const uint32_t v = Read16(p);
        // The top bit counts as alpha only in A1R5G5B5; the X format is opaque whatever it holds.
        const uint32_t a = (f == Format::X1R5G5B5 || (v & 0x8000)) ? 0xFFu : 0u;
        return (a << 24) | (Expand((v >> 10) & 31, 5) << 16) | (Expand((v >> 5) & 31, 5) << 8) |
               Expand(v & 31, 5);
    }
    case Format::A4R4G4B4: {
        const uint32_t v = Read16(p);
        // Multiplying by 0x11 repeats the four bits: 0xA becomes 0xAA.
        return (((v >> 12) & 15) * 0x11u << 24) | (((v >> 8) & 15) * 0x11u << 16) |
               (((v >> 4) & 15) * 0x11u << 8) | ((v & 15) * 0x11u);
    }
    case Format::A8:
        return uint32_t(p[0]) << 24;
    case Format::L8:
        // The multiplication copies the luminance into red, green and blue.
        return 0xFF000000u | p[0] * 0x010101u;
    case Format::A8L8:
        return (uint32_t(p[1]) << 24) | p[0] * 0x010101u;
    default:
        return 0;
    }
}

void PixelCodec::Encode(Format f, uint32_t argb, uint8_t* p) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (f) {
    case Format::R8G8B8:
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        break;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        std::memcpy(p, &argb, 4);
        break;
    case Format::R5G6B5:
        Write16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        // One bit of alpha is left, so 128 and above count as opaque.
        Write16(p, (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case Format::A4R4G4B4:
        Write16(p, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
    case Format::A8:
        p[0] = uint8_t(a);
        break;
    case Format::L8:
        // The weights add up to 256, so the shift divides by their sum: white stays 255 and a grey
        // keeps its value.
        p[0] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
        break;
    case Format::A8L8:
        p[0] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
        p[1] = uint8_t(a);
        break;
    // An unsupported format leaves the destination untouched, just as Decode answers 0 for it.
    default:
        break;
    }
}

void PixelCodec::DecodeRow(Format f, const uint8_t* src, uint32_t count, uint32_t* dst) {
    const uint32_t step = FormatUnitBytes(f);
    for (uint32_t i = 0; i < count; ++i)
        dst[i] = Decode(f, src + size_t(i) * step);
}

} // namespace wf::gfx
