#pragma once
// Screenshot files: a device-independent bitmap compressed to JPEG, then rewritten with a short header
// and every byte scrambled (ScreenshotScrambler), so screenshots are not plain JPEG files. The reverse
// turns a screenshot back into a temporary JPEG file for a derived class's hook.
//
// The bitmap block: a 40-byte bitmap info header (its size field tells where the palette starts), the
// palette (2, 16 or 256 blue-green-red-reserved entries for 1, 4 and 8 bits), then the rows bottom-up,
// each padded to 4 bytes. 16 bits are 5-5-5, 24 and 32 bits blue, green, red (and an ignored byte).
#include <cstdint>
#include <string>
#include <vector>

class CJpegFile {
public:
    virtual ~CJpegFile() = default;

    // 1 on success, 0 on failure. `error` is emptied first and set to the reason where there is one;
    // without it nothing is done. A partly written file is removed on failure.
    virtual std::int32_t SaveJpeg(const std::vector<std::uint8_t>* bitmap, std::uint32_t quality,
                                  const std::string& path, std::string* error);
    // Unscrambles into a temporary JPEG file next to the screenshot, calls ProcessJpegFile with its name
    // and deletes it. False when the file is no screenshot or cannot be read.
    virtual bool OpenScrambledJpeg(const std::string& path);
    // The hook of derived classes; the base does nothing.
    virtual bool ProcessJpegFile(const std::string& jpegPath) { return true; }
    virtual void Reserved() {}

    // Top-down RGB rows of a bitmap block; false with the reason when it cannot be converted.
    static bool ConvertBitmap(const std::vector<std::uint8_t>& bitmap, int& width, int& height,
                              std::vector<std::uint8_t>& rgb, std::string& error);
};
