#pragma once
// Builds one payload for the game connection, opcode byte first, little-endian, in a fixed buffer: the
// requests of play are short, so writing one allocates nothing. A payload that would pass the buffer is
// refused as a whole (Overflowed) and never sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class PacketWriter {
public:
    static constexpr std::size_t kCapacity = 512;

    explicit PacketWriter(std::uint8_t opcode) { U8(opcode); }

    PacketWriter& U8(std::uint8_t v) { return Put(&v, 1); }
    PacketWriter& U16(std::uint16_t v);
    PacketWriter& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    PacketWriter& U32(std::uint32_t v);
    PacketWriter& F32(float v);
    PacketWriter& Bytes(std::string_view bytes) { return Put(bytes.data(), bytes.size()); }
    // A position or speed on the wire: the value x 10 truncated toward zero, its low 16 bits (0 for a
    // value that is not a finite number).
    PacketWriter& Tenths(float value) { return U16(TenthsOf(value)); }
    static std::uint16_t TenthsOf(float value);
    // A u16 length and the bytes.
    PacketWriter& String16(std::string_view text) { return U16(static_cast<std::uint16_t>(text.size())).Bytes(text); }

    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_size; }
    bool Overflowed() const { return m_overflow; }

private:
    PacketWriter& Put(const void* bytes, std::size_t n);

    std::array<std::uint8_t, kCapacity> m_bytes{};
    std::size_t m_size = 0;
    bool m_overflow = false;
};
