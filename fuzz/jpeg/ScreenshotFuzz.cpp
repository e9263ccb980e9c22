// Hostile bytes through the screenshot reader (header check and unscrambling) and through the bitmap
// conversion of the writer, which reads the bitmap block handed to it. The first byte picks the path.
#include "R4Base/jpeg/CJpegFile.h"
#include "R4Base/jpeg/ScreenshotScrambler.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        std::vector<std::uint8_t> jpeg;
        ScreenshotScrambler::Extract(data + 1, size - 1, jpeg);
    } else {
        const std::vector<std::uint8_t> block(data + 1, data + size);
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgb;
        std::string error;
        if (CJpegFile::ConvertBitmap(block, w, h, rgb, error) && rgb.size() != std::size_t(w) * std::size_t(h) * 3)
            __builtin_trap();
    }
    return 0;
}
