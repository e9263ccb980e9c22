#pragma once
// Encodes pictures in the common file formats (PNG, BMP, TGA, JPEG) for tests and fuzz seeds: what the
// picture decoder, custom log-in backgrounds and the launcher's background read.
#include <cstdint>
#include <functional>
#include <string>

namespace fixtures {

enum class PictureFormat { Png, Bmp, Tga, Jpeg };

// pixel(x, y), y from the top, gives 0xAARRGGBB. With alpha false the picture has three channels (JPEG
// and BMP always do). Empty for a side below 1.
std::string WritePicture(PictureFormat format, int width, int height,
                         const std::function<std::uint32_t(int x, int y)>& pixel, bool alpha = true);

} // namespace fixtures
