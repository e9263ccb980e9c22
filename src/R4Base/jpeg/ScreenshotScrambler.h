#pragma once
// The running-key scrambler of screenshot files and the file's header. The three constants are this
// program's own; writer and reader must use the same ones.
//
// Screenshot file, every byte scrambled as one stream: 4 random bytes, "WFS", version 1, the JPEG file.
#include <cstddef>
#include <cstdint>
#include <vector>

class ScreenshotScrambler {
public:
    static constexpr std::uint16_t Seed = 0x5A3C;
    static constexpr std::uint16_t Multiplier = 0x6B2D;
    static constexpr std::uint16_t Addend = 0x3E91;
    static constexpr std::size_t HeaderSize = 8;
    static constexpr std::uint8_t Version = 1;

    // Scrambles or unscrambles the next bytes of the stream in place; the key runs on across calls.
    void Scramble(std::uint8_t* data, std::size_t size);
    void Unscramble(std::uint8_t* data, std::size_t size);

    // The JPEG bytes of a whole screenshot file; false when it is shorter than the header or the header
    // is not "WFS" version 1.
    static bool Extract(const std::uint8_t* file, std::size_t size, std::vector<std::uint8_t>& jpeg);

private:
    void Advance(std::uint8_t stored)
    {
        m_key = static_cast<std::uint16_t>(Addend - (m_key + stored) * Multiplier);
    }
    std::uint16_t m_key = Seed;
};
