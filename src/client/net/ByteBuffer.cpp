/*
 * Reads little-endian values and strings from a byte vector and appends bytes to it, with separate
 * read and write positions. The integer readers share ReadLittleEndian, which advances even when
 * data runs out, while a failed ReadString leaves the position where it was.
 */
#include "client/net/ByteBuffer.h"

#include <algorithm>

#include <cstring>

template <typename T>
T ByteBuffer::ReadLittleEndian()
{
    T value = 0;
    // The position may already lie past the end, so it is compared first; otherwise the unsigned
    // subtraction would wrap to a huge count.
    if (m_readPos <= m_data.size() && m_data.size() - m_readPos >= sizeof(T)) {
        // The bytes 34 12 read as 16 bits give 0x1234.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<T>(m_data[m_readPos + i]) << (8 * i));
    }
    m_readPos += sizeof(T);
    return value;
}

std::uint8_t ByteBuffer::ReadUInt8() { return ReadLittleEndian<std::uint8_t>(); }
std::uint16_t ByteBuffer::ReadUInt16() { return ReadLittleEndian<std::uint16_t>(); }
std::uint32_t ByteBuffer::ReadUInt32() { return ReadLittleEndian<std::uint32_t>(); }
std::uint64_t ByteBuffer::ReadUInt64() { return ReadLittleEndian<std::uint64_t>(); }

bool ByteBuffer::ReadString(std::string& out, int n)
{
    out.clear();
    if (n < 0) {
        m_malformed = true;
        return false;
    }
    if (static_cast<std::size_t>(n) > Remaining()) {
        // The text the packet promised, as NUL characters; no length on the wire exceeds 16 bits.
        out.assign(std::min<std::size_t>(static_cast<std::size_t>(n), kMaxStringLength), '\0');
        return false;
    }
    out.assign(reinterpret_cast<const char*>(m_data.data() + m_readPos), static_cast<std::size_t>(n));
    m_readPos += static_cast<std::uint64_t>(n);
    return true;
}

void ByteBuffer::Clear()
{
    m_data.clear();
    m_readPos = 0;
    m_writePos = 0;
    m_malformed = false;
}

void ByteBuffer::Append(const void* bytes, std::size_t n)
{
    if (n == 0)
        return;
    std::memcpy(Grow(n), bytes, n);
}

std::uint8_t* ByteBuffer::Grow(std::size_t n)
{
    if (m_writePos + n > m_data.size())
        m_data.resize(m_writePos + n);
    // Taken after the resize, which may move the storage; the pointer holds only until the buffer
    // next grows.
    std::uint8_t* at = m_data.data() + m_writePos;
    m_writePos += n;
    return at;
}
