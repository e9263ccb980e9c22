#pragma once
// The launcher's background picture, decoded into a cairo image surface. Patches can replace the file,
// so its bytes and size are checked before anything is decoded, and what cairo makes is checked too.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace launcher {

// The window is 960 x 560; a picture above these is refused before decoding.
constexpr int kMaxBackgroundSide = 8192;
constexpr std::int64_t kMaxBackgroundPixels = 4096 * 4096;
constexpr std::uintmax_t kMaxBackgroundFileBytes = 64u << 20;

// A premultiplied ARGB32 surface of the picture, or null with a log line naming `name` when the bytes are
// no picture, too large, or cairo cannot make the surface. The caller destroys the surface.
cairo_surface_t* DecodeBackgroundPicture(const void* data, std::size_t size, const std::string& name);

// The file's bytes decoded as above; null when the file is missing, unreadable or too large.
cairo_surface_t* LoadBackgroundPicture(const std::filesystem::path& path);

} // namespace launcher
