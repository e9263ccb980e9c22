#pragma once
// One event of the day cycle: at `time` (game second of the day) a fade of `duration` real seconds of
// one sky value starts. The sky file's events drive the day; a weather change adds temporary ones.
#include <cstdint>
#include <string>

enum SkyEventType : std::int32_t {
    SKYEVT_SKY = 0,           // value1 sky colour
    SKYEVT_FOG = 1,           // value1 fog and horizon colour
    SKYEVT_STAR_COUNT = 2,    // value1 visible stars (0..200)
    SKYEVT_MOON_PHASE = 3,    // the moon's next phase
    SKYEVT_SUN = 4,           // value1 colour, value2 size x 1000 of sun part 0
    SKYEVT_GLOW = 5,          // the same for part 1
    SKYEVT_FLARE = 6,         // the same for part 2
    SKYEVT_CLOUD1_COLOR = 7,  // value1 colour of cloud layer 1
    SKYEVT_CLOUD2_COLOR = 8,  // value1 colour of cloud layer 2
    SKYEVT_CLOUD_TEXTURE = 9, // value1, value2 the cloud textures of the two layers
    SKYEVT_LIGHT0 = 10,       // value1 diffuse, value2 ambient colour of scene light 0
    SKYEVT_LIGHT1 = 11,
    SKYEVT_LIGHT2 = 12,
};

struct __SkyEvent {
    std::string name;       // a label, never interpreted
    std::int32_t type = -1; // SkyEventType; others are consumed without effect
    std::int32_t time = 0;  // compared unsigned
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    float duration = 0.0f;
};

// Sorting order of the event lists: by time, compared unsigned.
inline bool CompareSkyEventTime(const __SkyEvent& a, const __SkyEvent& b)
{
    return static_cast<std::uint32_t>(a.time) < static_cast<std::uint32_t>(b.time);
}
