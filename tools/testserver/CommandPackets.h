#pragma once
// The requests the own character's commands send, written field by field from the protocol's tables: the
// move (0x06), a state change (0x29: sit or stand, emotes, visibility), the target's HP (0x22), opening a
// loot bundle (0x24), talking to an NPC (0x20), an object event (0x33), the client clock (0x41) and a
// skill point (0x32).
#include "tools/testserver/PlayPackets.h"

namespace testserver::play {

// State kinds of 0x29 the client sends.
enum StateKind : std::uint8_t { kStateSit = 1, kStateEmote = 4, kStateVisibility = 5 };
// Values of the sit kind.
enum SitValue : std::uint16_t { kStand = 1, kSit = 2 };
// Move flags of 0x06.
enum MoveFlag : std::uint8_t { kMoveStop = 0, kMoveStart = 1, kMoveStopPeriodic = 2, kMovePeriodic = 3 };

// [0x06][u16 x x 10][u16 z x 10][i16 y x 10][i16 speed x 10][u8 flag]
Bytes MoveFromClient(std::uint16_t x10, std::uint16_t z10, std::int16_t y10, std::int16_t speed10, std::uint8_t flag);
// [0x29][u8 kind][u16 value]
Bytes StateChangeFromClient(std::uint8_t kind, std::uint16_t value);
// [0x22][u16 id][u8 flag]
Bytes TargetHPFromClient(std::int16_t id, std::uint8_t flag);
// [0x24][u32 bundle]
Bytes OpenLootFromClient(std::uint32_t bundle);
// [0x20][u16 id]
Bytes NpcTalkFromClient(std::int16_t id);
// [0x33][u16 event][u16 value]
Bytes ObjectEventFromClient(std::uint16_t event, std::uint16_t value);
// [0x41][u8 sub][f32 seconds]
Bytes ClientTimeFromClient(std::uint8_t sub, float seconds);
// [0x32][u8 tree]
Bytes SkillPointFromClient(std::uint8_t tree);

} // namespace testserver::play
