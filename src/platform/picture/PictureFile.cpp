#include "platform/picture/PictureFile.h"

#include "platform/picture/JpegDecoder.h"

#include <climits>
#include <cstring>

namespace {

// stb_image 2.27 copies zero bytes from and to null pointers (an empty first IDAT chunk of a PNG), which
// the C library does not allow; its copies go through this instead.
void* CopyBytes(void* to, const void* from, std::size_t n) { return n ? std::memcpy(to, from, n) : to; }

} // namespace

// stb_image is compiled privately here so that it can never clash with another copy in a program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define memcpy CopyBytes
#include <stb_image.h>
#undef memcpy
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

unsigned FormatOf(const std::uint8_t* p, std::size_t size)
{
    if (size >= 8 && std::memcmp(p, kPngSignature, 8) == 0)
        return kPicturePng;
    if (IsJpeg(p, size))
        return kPictureJpeg;
    if (size >= 2 && p[0] == 'B' && p[1] == 'M')
        return kPictureBmp;
    return kPictureTga;
}

// Every chunk of a PNG up to IEND lies within the data. stb_image allocates for a chunk's stated length
// before it reads the chunk, so a short file could make it ask for gigabytes.
bool PngChunksFit(const std::uint8_t* p, std::size_t size)
{
    std::size_t at = 8;
    while (at + 8 <= size) {
        const std::size_t length = std::size_t(p[at]) << 24 | std::size_t(p[at + 1]) << 16 | std::size_t(p[at + 2]) << 8 | p[at + 3];
        if (length > size - at - 8 || size - at - 8 - length < 4)
            return false;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return true;
}

bool WithinLimits(int w, int h, const PictureLimits& limits)
{
    return w > 0 && h > 0 && w <= limits.maxSide && h <= limits.maxSide && std::int64_t(w) * h <= limits.maxPixels;
}

} // namespace

PictureResult DecodePicture(const void* data, std::size_t size, unsigned formats, const PictureLimits& asked,
                            RgbaPicture& out)
{
    // stb_image's header reading and its loading read the same header fields, so the size checked below
    // is the size that is decoded; its own limit stays at its default, so a refused picture's size is known.
    const PictureLimits limits{asked.maxSide < kMaxPictureSide ? asked.maxSide : kMaxPictureSide, asked.maxPixels};
    out = {};
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return PictureResult::NotAPicture;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const unsigned format = FormatOf(bytes, size);
    if (!(formats & format) || (format == kPicturePng && !PngChunksFit(bytes, size)))
        return PictureResult::NotAPicture;

    int w = 0, h = 0, channels = 0;
    const bool header = format == kPictureJpeg ? ReadJpegSize(data, size, w, h)
                                                : stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) != 0;
    if (!header)
        return PictureResult::NotAPicture;
    if (!WithinLimits(w, h, limits)) {
        out.width = w;
        out.height = h;
        return PictureResult::TooLarge;
    }
    if (format == kPictureJpeg) {
        if (!DecodeJpeg(data, size, {limits.maxSide, limits.maxPixels}, out.width, out.height, out.rgba))
            return PictureResult::NotAPicture;
        return PictureResult::Ok;
    }
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    // The decoder may make something else of the data than its header said.
    if (!rgba || !WithinLimits(w, h, limits)) {
        stbi_image_free(rgba);
        return PictureResult::NotAPicture;
    }
    out.width = w;
    out.height = h;
    out.hasAlpha = channels == 2 || channels == 4;
    out.rgba.assign(rgba, rgba + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(rgba);
    return PictureResult::Ok;
}

} // namespace platform
