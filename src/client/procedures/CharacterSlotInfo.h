#pragma once
// One place of the account's character list.
#include <array>
#include <cstdint>
#include <string>

struct CharacterSlotInfo {
    struct Item {
        std::int32_t number = 0;
        std::int32_t durability = 0;
    };
    std::string name; // empty: no character
    std::uint8_t race = 255;
    std::uint8_t klass = 255;
    std::int32_t level = 0;
    std::int32_t face = 0;
    std::int32_t hair = 0;
    std::int32_t zone = 0;
    std::array<Item, 8> items{}; // P0..P7

    void Clear() { *this = CharacterSlotInfo(); }
};
