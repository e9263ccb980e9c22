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

// The JPEG with its first Huffman table claiming 512 codes (32 of each length), the file a reader must
// refuse before it builds the table; the bytes after the counts are left as they are. Empty when jpeg
// holds no Huffman table.
std::string WithOversizedHuffmanTable(std::string jpeg);

// The PNG with one more chunk, CRC and all, put right before its first IDAT chunk ("IDAT" itself with
// empty data is an empty first data chunk, which is allowed). Empty when png holds no IDAT chunk.
std::string WithPngChunkBeforeData(std::string png, const std::string& type, const std::string& data);

} // namespace fixtures
