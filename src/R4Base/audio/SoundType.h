#pragma once
#include <cstdint>

// What a sound object plays. Only the low byte of a sound-table row's type is used.
enum SoundType : std::uint8_t {
    SOUND_TYPE_2D = 0,
    SOUND_TYPE_3D = 1,
    SOUND_TYPE_MUSIC = 2,
    SOUND_TYPE_NONE = 3, // a sound object before a successful Create
};
