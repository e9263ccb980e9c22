#pragma once
// One line of the chat or message window: a message as stored, or one wrapped display line.
#include <cstdint>
#include <string>

struct __ChatLine {
    std::string text;                 // bytes in the game's code page
    std::uint32_t color = 0xFFFFFFFF; // ARGB
};
