/*
 * Copies bytes into and out of a ring. PutData checks the fit, then Write copies at the tail and
 * moves it on. The returned spans point into the storage itself, so they hold only until those
 * bytes are overwritten or the storage is resized.
 */
#include "client/net/CircularBuffer.h"

#include <cstring>
#include <spdlog/spdlog.h>

CircularBuffer::CircularBuffer(int size) : m_storage(static_cast<std::size_t>(size > 1 ? size : 2)) {}

int CircularBuffer::Used() const
{
    // Negative when the data wrap: size 8, head 6, tail 2 gives -4 + 8 = 4.
    const int used = m_tail - m_head;
    return used < 0 ? used + Size() : used;
}

void CircularBuffer::Peek(int offset, std::uint8_t* out, int n) const
{
    const int start = WrapIndex(m_head + offset);
    const int first = std::min(n, Size() - start);
    std::memcpy(out, m_storage.data() + start, static_cast<std::size_t>(first));
    if (n > first)
        std::memcpy(out + first, m_storage.data(), static_cast<std::size_t>(n - first));
}

std::pair<RingSpan, RingSpan> CircularBuffer::Write(const std::uint8_t* data, int len)
{
    std::pair<RingSpan, RingSpan> spans;
    // Strictly below, so the tail never rests at Size(): an exact fit takes the split path with
    // rest 0 and puts the tail back at 0.
    if (m_tail + len < Size()) {
        std::memcpy(m_storage.data() + m_tail, data, static_cast<std::size_t>(len));
        spans.first = {m_storage.data() + m_tail, len};
        m_tail += len;
        return spans;
    }
    const int first = Size() - m_tail;
    const int rest = len - first;
    std::memcpy(m_storage.data() + m_tail, data, static_cast<std::size_t>(first));
    spans.first = {m_storage.data() + m_tail, first};
    if (rest > 0) {
        std::memcpy(m_storage.data(), data + first, static_cast<std::size_t>(rest));
        spans.second = {m_storage.data(), rest};
    }
    m_tail = rest;
    return spans;
}

std::pair<RingSpan, RingSpan> CircularBuffer::PutData(const std::uint8_t* data, int len)
{
    if (len <= 0) {
        spdlog::error("CircularBuffer::PutData len is <= 0");
        return {};
    }
    // Filling the last free byte would make the tail meet the head, which reads as empty.
    if (len >= Free())
        return {};
    return Write(data, len);
}
