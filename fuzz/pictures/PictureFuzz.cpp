// Picture files (PNG, JPEG, BMP, TGA) through the picture decoder, as textures made from picture files
// and custom log-in backgrounds read them. The first byte picks the largest side the caller allows (the
// callers allow more; a picture of 2048 x 2048 already takes a second under the sanitizers).
#include "R4Base/texture/PictureDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    constexpr int kMaxSides[] = {2048, 512, 64, 1};
    const int maxSide = kMaxSides[data[0] & 3];
    DecodedPicture picture;
    if (!PictureDecoder::Decode(data + 1, size - 1, maxSide, picture))
        return 0;
    if (picture.width < 1 || picture.height < 1 || picture.width > maxSide || picture.height > maxSide ||
        picture.bgra.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        __builtin_trap();
    return 0;
}
