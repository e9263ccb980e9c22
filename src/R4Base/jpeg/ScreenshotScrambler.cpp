/*
 * XORs each byte with the high byte of a 16-bit key that starts at Seed. The key then advances on
 * the scrambled byte in both directions, so reader and writer stay in step. Extract checks the
 * header before it unscrambles the rest.
 */
#include "R4Base/jpeg/ScreenshotScrambler.h"

#include <cstring>

void ScreenshotScrambler::Scramble(std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(data[i] ^ (m_key >> 8));
        Advance(data[i]);
    }
}

void ScreenshotScrambler::Unscramble(std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t stored = data[i];
        data[i] = static_cast<std::uint8_t>(stored ^ (m_key >> 8));
        Advance(stored);
    }
}

bool ScreenshotScrambler::Extract(const std::uint8_t* file, std::size_t size, std::vector<std::uint8_t>& jpeg)
{
    if (!file || size < HeaderSize)
        return false;
    ScreenshotScrambler s;
    std::uint8_t header[HeaderSize];
    std::memcpy(header, file, HeaderSize);
    // The header must go through first, random bytes included, because that brings the key to
    // where the JPEG bytes start.
    s.Unscramble(header, HeaderSize);
    if (std::memcmp(header + 4, "WFS", 3) != 0 || header[7] != Version)
        return false;
    jpeg.assign(file + HeaderSize, file + size);
    s.Unscramble(jpeg.data(), jpeg.size());
    return true;
}
