#pragma once
// Picture files (PNG, JPEG, BMP, TGA) read from memory for both programs: textures and custom log-in
// backgrounds of the game, the launcher's background. Sizes are checked against the caller's limits from
// the header, before anything is decoded, and PNG chunk lengths against the bytes that are there, before
// the decoder allocates for them. JPEG goes to libjpeg (JpegDecoder.h), the other formats to stb_image.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// No picture of either program is larger, whatever limits a caller gives.
constexpr int kMaxPictureSide = 8192;

enum PictureFormats : unsigned { kPicturePng = 1, kPictureJpeg = 2, kPictureBmp = 4, kPictureTga = 8 };

struct PictureLimits {
    int maxSide = kMaxPictureSide;
    std::int64_t maxPixels = std::int64_t(kMaxPictureSide) * kMaxPictureSide;
};

struct RgbaPicture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;           // the file has an alpha channel
    std::vector<std::uint8_t> rgba;  // top-down rows of R, G, B, A
};

enum class PictureResult {
    Ok,
    NotAPicture, // none of the formats asked for, or damaged
    TooLarge,    // beyond the limits; width and height hold the header's size
};

// formats: PictureFormats bits. A file is taken by its signature (PNG, JPEG, BMP), any other as TGA.
PictureResult DecodePicture(const void* data, std::size_t size, unsigned formats, const PictureLimits& limits,
                            RgbaPicture& out);

} // namespace platform
