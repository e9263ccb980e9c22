#include "launcher/app/BackgroundPicture.h"

#include "launcher/base/LauncherLog.h"
#include "platform/picture/JpegDecoder.h"

// stb_image reads PNG and BMP; libjpeg reads JPEG (platform/picture/JpegDecoder.h).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

#include <climits>
#include <fstream>
#include <system_error>
#include <vector>

namespace launcher {

namespace {

// The picture as R, G, B, A rows; null when the bytes are no picture or one beyond the limits. Frees
// with stbi_image_free unless it points into jpeg.
stbi_uc* DecodeRgba(const void* data, std::size_t size, const std::string& name, std::vector<std::uint8_t>& jpeg,
                    int& w, int& h)
{
    const auto* bytes = static_cast<const stbi_uc*>(data);
    const bool isJpeg = platform::IsJpeg(data, size);
    int channels = 0;
    if (isJpeg ? !platform::ReadJpegSize(data, size, w, h) : !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels))
        return nullptr;
    if (w <= 0 || h <= 0 || w > kMaxBackgroundSide || h > kMaxBackgroundSide ||
        static_cast<std::int64_t>(w) * h > kMaxBackgroundPixels) {
        LauncherLog("Background picture {} is {} x {} pixels, larger than allowed; not shown", name, w, h);
        return nullptr;
    }
    if (isJpeg)
        return platform::DecodeJpeg(data, size, {kMaxBackgroundSide, kMaxBackgroundPixels}, w, h, jpeg) ? jpeg.data()
                                                                                                       : nullptr;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    // The header may differ from what the decoder finally made of the data.
    if (pixels && (w <= 0 || h <= 0 || w > kMaxBackgroundSide || h > kMaxBackgroundSide)) {
        stbi_image_free(pixels);
        return nullptr;
    }
    return pixels;
}

} // namespace

cairo_surface_t* DecodeBackgroundPicture(const void* data, std::size_t size, const std::string& name)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    std::vector<std::uint8_t> jpeg;
    int w = 0, h = 0;
    stbi_uc* pixels = DecodeRgba(data, size, name, jpeg, w, h);
    if (!pixels)
        return nullptr;
    const auto release = [&] {
        if (pixels != jpeg.data())
            stbi_image_free(pixels);
    };
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* out = cairo_image_surface_get_data(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !out) {
        LauncherLog("Background picture {} ({} x {}) cannot be drawn: {}", name, w, h,
                    cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        release();
        return nullptr;
    }
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
            const unsigned a = p[3];
            row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    release();
    return surface;
}

cairo_surface_t* LoadBackgroundPicture(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0)
        return nullptr;
    if (size > kMaxBackgroundFileBytes) {
        LauncherLog("Background picture {} is {} bytes, larger than allowed; not shown", path.string(), size);
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return nullptr;
    return DecodeBackgroundPicture(bytes.data(), bytes.size(), path.string());
}

} // namespace launcher
