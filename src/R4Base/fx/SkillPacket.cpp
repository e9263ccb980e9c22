/*
 * Builds the 22-byte skill message: world coordinates are first narrowed to 16 bits, then the
 * fields are laid out byte by byte, so the result does not depend on the machine's byte order or
 * struct padding.
 */
#include "R4Base/fx/SkillPacket.h"

#include <climits>
#include <cmath>

std::int16_t WireCoordinate(float value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(static_cast<double>(value));
    // Saturates to 32 bits first, then the return keeps the low 16: 70000.9 becomes 70000 and goes
    // out as 4464.
    const std::int32_t whole = t <= double(INT_MIN) ? INT_MIN : t >= double(INT_MAX) ? INT_MAX : std::int32_t(t);
    return static_cast<std::int16_t>(whole);
}

void SkillPacket::SetPosition(const __Vector3& position)
{
    x = WireCoordinate(position.x);
    y = WireCoordinate(position.y);
    z = WireCoordinate(position.z);
}

std::array<std::uint8_t, SkillPacket::Size> SkillPacket::Encode() const
{
    std::array<std::uint8_t, Size> out{};
    out[0] = Opcode;
    out[1] = sub;
    const auto put = [&out](int at, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            out[std::size_t(at + k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    put(2, static_cast<std::uint32_t>(skill), 4);
    const std::int16_t words[] = {caster, target, x, y, z, data[0], data[1], data[2]};
    // Eight words from offset 6 end at byte 21, exactly filling the packet. A target of -1 goes
    // out as FF FF.
    for (int i = 0; i < 8; ++i)
        put(6 + 2 * i, static_cast<std::uint16_t>(words[i]), 2);
    return out;
}
