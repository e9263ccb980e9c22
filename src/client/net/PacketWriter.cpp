/*
 * Appends values to a fixed payload buffer, low byte first. The writers end in Put, the one place
 * that checks the space and advances the size.
 */
#include "client/net/PacketWriter.h"

#include <cmath>
#include <cstring>

PacketWriter& PacketWriter::U16(std::uint16_t v)
{
    const std::uint8_t b[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    return Put(b, sizeof b);
}

PacketWriter& PacketWriter::U32(std::uint32_t v)
{
    const std::uint8_t b[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                              static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return Put(b, sizeof b);
}

PacketWriter& PacketWriter::F32(float v)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

PacketWriter& PacketWriter::Put(const void* bytes, std::size_t n)
{
    // Overflow sticks, so a later short value cannot slip in behind a refused one. The size never
    // passes the capacity, so the subtraction cannot wrap.
    if (m_overflow || n > kCapacity - m_size) {
        m_overflow = true;
        return *this;
    }
    // An empty string_view may carry a null pointer, which memcpy must not get.
    if (n != 0)
        std::memcpy(m_bytes.data() + m_size, bytes, n);
    m_size += n;
    return *this;
}

std::uint16_t PacketWriter::TenthsOf(float value)
{
    const double tenths = std::trunc(double(value) * 10.0);
    if (!std::isfinite(tenths))
        return 0;
    // The low 16 bits of the whole number: reduced modulo 65536 first, so no value is out of range.
    const double low = std::fmod(tenths, 65536.0);
    // Goes through a signed integer because converting a negative double straight to unsigned is
    // undefined: -1.25 gives -12, sent as 65524.
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(low));
}
