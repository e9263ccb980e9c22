/*
 * Runs the platform decoder under a size cap and reorders its RGBA result to B, G, R, A, leaving
 * the output untouched when decoding fails.
 */
#include "R4Base/texture/PictureDecoder.h"

#include "platform/picture/PictureFile.h"

#include <utility>

static_assert(PictureDecoder::kMaxSide <= platform::kMaxPictureSide);

bool PictureDecoder::Decode(const void* data, std::size_t size, int maxSide, DecodedPicture& out)
{
    const int limit = maxSide < kMaxSide ? maxSide : kMaxSide;
    platform::RgbaPicture picture;
    const unsigned formats = platform::kPicturePng | platform::kPictureJpeg | platform::kPictureBmp | platform::kPictureTga;
    if (platform::DecodePicture(data, size, formats, {limit, std::int64_t(limit) * limit}, picture) !=
        platform::PictureResult::Ok)
        return false;
    out.width = picture.width;
    out.height = picture.height;
    out.hasAlpha = picture.hasAlpha;
    out.bgra = std::move(picture.rgba);
    // Red and blue trade places inside the moved buffer, so no second one is needed: 10, 20, 30,
    // 255 becomes 30, 20, 10, 255.
    for (std::size_t i = 0; i + 3 < out.bgra.size(); i += 4)
        std::swap(out.bgra[i], out.bgra[i + 2]);
    return true;
}
