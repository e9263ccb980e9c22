#pragma once
// The server's answers about skill points (0x32) and the zone's event objects (0x33), written field by
// field from the protocol's tables.
#include "tools/testserver/PlayPackets.h"

namespace testserver::play {

// Object event kinds of 0x33.
enum ObjectEventKind : std::uint8_t {
    kEventNotice = 0,
    kEventDoor = 1,
    kEventGate = 2,
    kEventLever = 3,
    kEventShowHide = 4,
    kEventRefused = 5,
};

// [0x32][u8 index][u8 points]
Bytes SkillChange(std::uint8_t index, std::uint8_t points);
// [0x33][u8 kind][u8 result]: the two notices (kinds 0 and 5) and kinds that carry nothing more.
Bytes ObjectEventNotice(std::uint8_t kind, std::uint8_t result);
// [0x33][u8 kind][u8 result][i16 NPC id][u8 state]: kinds 1 to 4.
Bytes ObjectEvent(std::uint8_t kind, std::uint8_t result, std::int16_t npc, std::uint8_t state);

} // namespace testserver::play
