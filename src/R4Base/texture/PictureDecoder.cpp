#include "R4Base/texture/PictureDecoder.h"

#include "platform/picture/JpegDecoder.h"

// stb_image is compiled privately here so that it can never clash with another copy in a program. It
// reads PNG, BMP and TGA; libjpeg reads JPEG (platform/picture/JpegDecoder.h).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
// The decoder's own limit, in case a format's header and its data disagree.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <climits>
#include <vector>

static_assert(PictureDecoder::kMaxSide == STBI_MAX_DIMENSIONS);

bool PictureDecoder::Decode(const void* data, std::size_t size, int maxSide, DecodedPicture& out)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    const int limit = maxSide < kMaxSide ? maxSide : kMaxSide;
    stbi_uc* rgba = nullptr;
    std::vector<std::uint8_t> jpeg;
    if (platform::IsJpeg(data, size)) {
        if (!platform::DecodeJpeg(data, size, {limit, std::int64_t(limit) * limit}, w, h, jpeg))
            return false;
        rgba = jpeg.data();
        channels = 3;
    } else {
        const auto* bytes = static_cast<const stbi_uc*>(data);
        // Refuse oversized pictures before anything is decoded.
        if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
            w > limit || h > limit)
            return false;
        rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
        if (!rgba)
            return false;
    }
    out.width = w;
    out.height = h;
    out.hasAlpha = channels == 2 || channels == 4;
    out.bgra.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < out.bgra.size(); i += 4) {
        out.bgra[i + 0] = rgba[i + 2];
        out.bgra[i + 1] = rgba[i + 1];
        out.bgra[i + 2] = rgba[i + 0];
        out.bgra[i + 3] = rgba[i + 3];
    }
    if (rgba != jpeg.data())
        stbi_image_free(rgba);
    return true;
}
