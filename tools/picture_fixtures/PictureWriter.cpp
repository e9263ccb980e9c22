/*
 * Makes picture files in memory and bends finished ones for decoder tests. WritePicture asks a
 * callback for each pixel, packs the answers into rows of bytes and lets stb_image_write encode
 * them into a string. The other two functions take such a string and edit it at a marker they
 * search for, without decoding the picture. All three answer with an empty string when they cannot
 * do their work.
 */
#include "tools/picture_fixtures/PictureWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <vector>
#include <zlib.h>

namespace fixtures {

std::string WritePicture(PictureFormat format, int width, int height,
                         const std::function<std::uint32_t(int x, int y)>& pixel, bool alpha)
{
    if (width < 1 || height < 1)
        return {};
    // The buffer, the pixel loop and the encoder all use this one count, so it has to be settled
    // before any of them.
    const int channels = alpha && format != PictureFormat::Jpeg && format != PictureFormat::Bmp ? 4 : 3;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, y);
            // Widened before multiplying, so a large picture does not overflow int.
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * channels];
            // The encoders want red, green, blue, alpha in that byte order: 0x80FF4020 is stored
            // as FF 40 20 80.
            p[0] = static_cast<unsigned char>(v >> 16);
            p[1] = static_cast<unsigned char>(v >> 8);
            p[2] = static_cast<unsigned char>(v);
            if (channels == 4)
                p[3] = static_cast<unsigned char>(v >> 24);
        }
    std::string out;
    // The encoder may hand over its output in several pieces, so each is appended. The lambda
    // captures nothing, as it must to pass for a plain function pointer, and reaches out through
    // context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    int ok = 0;
    switch (format) {
    case PictureFormat::Png: ok = stbi_write_png_to_func(append, &out, width, height, channels, rgba.data(), 0); break;
    case PictureFormat::Bmp: ok = stbi_write_bmp_to_func(append, &out, width, height, channels, rgba.data()); break;
    case PictureFormat::Tga: ok = stbi_write_tga_to_func(append, &out, width, height, channels, rgba.data()); break;
    case PictureFormat::Jpeg: ok = stbi_write_jpg_to_func(append, &out, width, height, channels, rgba.data(), 90); break;
    }
    return ok ? out : std::string();
}

std::string WithOversizedHuffmanTable(std::string jpeg)
{
    const std::size_t table = jpeg.find("\xFF\xC4");
    // The marker takes 2 bytes, the length 2, the table's class and number 1, and the 16 counts
    // follow: 21 bytes, with the counts starting at offset 5.
    if (table == std::string::npos || table + 21 > jpeg.size())
        return {};
    for (std::size_t i = 0; i < 16; ++i)
        jpeg[table + 5 + i] = 32;
    return jpeg;
}

std::string WithPngChunkBeforeData(std::string png, const std::string& type, const std::string& data)
{
    const std::size_t idat = png.find("IDAT");
    if (idat == std::string::npos || idat < 4)
        return {};
    // PNG stores its numbers with the highest byte first: 3 becomes 00 00 00 03.
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string body = type + data;
    // The checksum covers the type and the data but not the length, as PNG lays down.
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    // A chunk's length stands in the 4 bytes before its type, so going back 4 from "IDAT" lands on
    // the chunk's start. With a four-letter type and 3 bytes of data, 4 + 4 + 3 + 4 = 15 bytes go
    // in.
    png.insert(idat - 4, u32(std::uint32_t(data.size())) + body + u32(crc));
    return png;
}

} // namespace fixtures
