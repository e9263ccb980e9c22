#pragma once
// JPEG files decoded by libjpeg for both programs' picture readers. The JPEG reader of the stb_image that
// Debian ships (2.27) reads and writes past its Huffman tables on hostile files; libjpeg is the
// maintained decoder, so stb_image reads the other formats only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// True when data starts with the JPEG start-of-image marker.
bool IsJpeg(const void* data, std::size_t size);

// The picture's size from its header, without decoding it; false when libjpeg cannot read the header.
bool ReadJpegSize(const void* data, std::size_t size, int& width, int& height);

struct JpegLimits {
    int maxSide = 8192;
    std::int64_t maxPixels = std::int64_t(8192) * 8192;
};

// Top-down rows of R, G, B, A bytes (A 255) of a JPEG file in memory. False when libjpeg cannot read the
// data, when the picture is not RGB or grey, or when it is beyond the limits (checked from the header,
// before anything is decoded). Data that ends early or a damaged scan decode as far as they go, as
// libjpeg decodes them (the rest grey). Nothing is printed.
bool DecodeJpeg(const void* data, std::size_t size, const JpegLimits& limits, int& width, int& height,
                std::vector<std::uint8_t>& rgba);

} // namespace platform
