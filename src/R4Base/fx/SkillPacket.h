#pragma once
// The skill packet of the game connection (opcode 0x31). Every skill message has this layout, whichever
// way it goes (22 bytes, little-endian); the effect manager sends its hit reports with it and the skill
// manager everything else:
//
//   offset  0  u8   0x31
//           1  u8   sub-opcode: 1 casting, 2 flying, 3 effecting, 4 fail or cancel, 5 buff end
//           2  i32  skill number
//           6  i16  caster id
//           8  i16  target id (-1: a position)
//          10  i16  x, 12 i16 y, 14 i16 z: world coordinates truncated to whole units
//          16  i16  data 0, 18 i16 data 1, 20 i16 data 2
//
// The server's buff end (sub-opcode 5) is the one exception: it carries a single byte, the buff category.
#include "R4Base/math/__Vector3.h"

#include <array>
#include <cstdint>

struct SkillPacket {
    static constexpr std::uint8_t Opcode = 0x31;
    static constexpr int Size = 22;

    enum Sub : std::uint8_t { Casting = 1, Flying = 2, Effecting = 3, Fail = 4, BuffEnd = 5 };

    // Data 0 of a fail packet: the client's own cancel, a projectile that ended (data 1 its serial), and the
    // server's two refusals (the caster keeps standing, or the cast is broken off).
    static constexpr std::int16_t FailCancel = -100;
    static constexpr std::int16_t FailFlightEnded = -101;
    static constexpr std::int16_t FailRefused = -103;
    static constexpr std::int16_t FailBroken = -104;

    std::uint8_t sub = 0;
    std::int32_t skill = 0;
    std::int16_t caster = 0;
    std::int16_t target = -1;
    std::int16_t x = 0, y = 0, z = 0;
    std::int16_t data[3] = {0, 0, 0};

    // x, y and z from a world position, each truncated toward zero (NaN gives 0; a value beyond the 16-bit
    // range keeps its low 16 bits, as a truncated 32-bit coordinate would).
    void SetPosition(const __Vector3& position);
    // The position the packet carries.
    __Vector3 Position() const { return {float(x), float(y), float(z)}; }

    std::array<std::uint8_t, Size> Encode() const;
};

// The 16-bit wire form of a world coordinate (see SetPosition).
std::int16_t WireCoordinate(float value);
