#include "launcher/net/BB_CircularBuffer.h"

#include <algorithm>
#include <cstring>

namespace launcher {

BB_CircularBuffer::BB_CircularBuffer() : m_storage(kInitialCapacity) {}

std::size_t BB_CircularBuffer::Size() const
{
    return (m_write + m_storage.size() - m_read) % m_storage.size();
}

void BB_CircularBuffer::Grow()
{
    // Linearise into the doubled storage so read starts at 0.
    const std::size_t size = Size();
    std::vector<std::uint8_t> bigger(m_storage.size() * 2);
    Peek(0, bigger.data(), size);
    m_storage.swap(bigger);
    m_read = 0;
    m_write = size;
}

bool BB_CircularBuffer::Append(const std::uint8_t* bytes, std::size_t length)
{
    // The ring is never full: one byte stays free so that read == write means empty.
    if (length == 0)
        return true;
    if (Size() + length >= kMaxCapacity)
        return false;
    while (Size() + length >= m_storage.size())
        Grow();
    const std::size_t first = std::min(length, m_storage.size() - m_write);
    std::memcpy(m_storage.data() + m_write, bytes, first);
    std::memcpy(m_storage.data(), bytes + first, length - first);
    m_write = (m_write + length) % m_storage.size();
    return true;
}

void BB_CircularBuffer::Peek(std::size_t offset, std::uint8_t* out, std::size_t count) const
{
    if (count == 0)
        return; // out may be null for an empty payload
    std::size_t pos = (m_read + offset) % m_storage.size();
    const std::size_t first = std::min(count, m_storage.size() - pos);
    std::memcpy(out, m_storage.data() + pos, first);
    std::memcpy(out + first, m_storage.data(), count - first);
}

void BB_CircularBuffer::Consume(std::size_t count)
{
    m_read = (m_read + std::min(count, Size())) % m_storage.size();
}

void BB_CircularBuffer::Clear()
{
    m_read = m_write = 0;
}

} // namespace launcher
