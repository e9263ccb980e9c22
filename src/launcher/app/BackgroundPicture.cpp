/*
 * Turns a picture file into a cairo surface. LoadBackgroundPicture checks the file size and reads
 * the bytes; DecodeBackgroundPicture decodes them to RGBA and converts each pixel to cairo's
 * layout. A failure at any step gives null.
 */
#include "launcher/app/BackgroundPicture.h"

#include "launcher/base/LauncherLog.h"
#include "platform/picture/PictureFile.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace launcher {

cairo_surface_t* DecodeBackgroundPicture(const void* data, std::size_t size, const std::string& name)
{
    platform::RgbaPicture picture;
    const auto result = platform::DecodePicture(data, size,
                                                platform::kPicturePng | platform::kPictureJpeg | platform::kPictureBmp,
                                                {kMaxBackgroundSide, kMaxBackgroundPixels}, picture);
    if (result == platform::PictureResult::TooLarge)
        LauncherLog("Background picture {} is {} x {} pixels, larger than allowed; not shown", name, picture.width,
                    picture.height);
    if (result != platform::PictureResult::Ok)
        return nullptr;
    const int w = picture.width, h = picture.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* out = cairo_image_surface_get_data(surface);
    // cairo reports a failed creation through the surface's status, not through a null pointer,
    // and the error surface still goes through destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !out) {
        LauncherLog("Background picture {} ({} x {}) cannot be drawn: {}", name, w, h,
                    cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, which may be wider than w * 4 bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = picture.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            const unsigned a = p[3];
            // ARGB32 holds colours already multiplied by alpha: red 200 at alpha 128 is stored as
            // 200 * 128 / 255 = 100.
            row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    // Needed after writing pixels directly, so that cairo does not go on using older cached
    // contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* LoadBackgroundPicture(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The error_code form reports a missing file here instead of throwing.
    if (ec || size == 0)
        return nullptr;
    if (size > kMaxBackgroundFileBytes) {
        LauncherLog("Background picture {} is {} bytes, larger than allowed; not shown", path.string(), size);
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that became shorter after its size was taken fails this read and gives null.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return nullptr;
    return DecodeBackgroundPicture(bytes.data(), bytes.size(), path.string());
}

} // namespace launcher
