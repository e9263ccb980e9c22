#pragma once
// A growable byte buffer with a read position, the base of every received packet. Reads past the
// end give 0 and still advance the position, so handlers read fixed layouts without length checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteBuffer {
public:
    ByteBuffer() = default;
    virtual ~ByteBuffer() = default;

    // Little-endian values at the read position; 0 when fewer bytes than the width are left. The
    // position advances by the width in every case.
    std::uint8_t ReadUInt8();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadUInt8()); }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

    // Reads n bytes into out. When n bytes are left they are copied, the position advances by n and
    // the result is true. Otherwise the position stays, the result is false and out holds n NUL
    // characters (at most kMaxStringLength: wire lengths are 16-bit); a negative n (a length the sender
    // made negative) leaves out empty and marks the buffer Malformed, and the caller stops reading the
    // packet there.
    static constexpr std::size_t kMaxStringLength = 0xFFFF;
    bool ReadString(std::string& out, int n);

    // Set once a read met a length that cannot be right (a negative string length).
    bool Malformed() const { return m_malformed; }
    void MarkMalformed() { m_malformed = true; }

    // Copies n bytes at the write position, growing the data (new bytes zero) as needed.
    void Append(const void* bytes, std::size_t n);

    // Empties the buffer for reuse (it keeps its storage): no bytes, positions at 0, not malformed.
    void Clear();

    // Adds n zero bytes at the write position (as Append would) and returns where they start, for a
    // writer that fills them in place.
    std::uint8_t* Grow(std::size_t n);

    std::size_t Size() const { return m_data.size(); }
    const std::uint8_t* Data() const { return m_data.data(); }
    std::vector<std::uint8_t>& Bytes() { return m_data; }
    const std::vector<std::uint8_t>& Bytes() const { return m_data; }

    std::uint64_t ReadPosition() const { return m_readPos; }
    void SetReadPosition(std::uint64_t pos) { m_readPos = pos; }
    std::uint64_t WritePosition() const { return m_writePos; }
    // Bytes between the read position and the end (0 once past it).
    std::size_t Remaining() const { return m_readPos < m_data.size() ? m_data.size() - m_readPos : 0; }

private:
    template <typename T>
    T ReadLittleEndian();

    std::uint64_t m_readPos = 0;
    std::uint64_t m_writePos = 0;
    std::vector<std::uint8_t> m_data;
    bool m_malformed = false;
};
