#pragma once
// Decodes picture files (PNG, JPEG, BMP, TGA) from memory into top-down rows of B, G, R, A bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> bgra; // width * height * 4
};

class PictureDecoder {
public:
    // The largest side of a texture the engine makes, and so of any picture decoded: a larger one would
    // take memory out of all proportion (16384 x 16384 is a gigabyte) for nothing the device could hold.
    static constexpr int kMaxSide = 8192;

    // False for data that is no supported picture, or a picture above maxSide (never more than kMaxSide)
    // in either direction. The size is read from the header before anything is decoded.
    static bool Decode(const void* data, std::size_t size, int maxSide, DecodedPicture& out);
};
