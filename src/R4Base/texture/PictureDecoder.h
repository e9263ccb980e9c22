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
    // False for data that is no supported picture, or a picture above maxSide in either direction.
    static bool Decode(const void* data, std::size_t size, int maxSide, DecodedPicture& out);
};
