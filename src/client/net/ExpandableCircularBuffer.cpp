#include "client/net/ExpandableCircularBuffer.h"

#include <cstring>
#include <spdlog/spdlog.h>

std::pair<RingSpan, RingSpan> ExpandableCircularBuffer::PutData(const std::uint8_t* data, int len)
{
    if (len <= 0) {
        spdlog::error("ExpandableCircularBuffer::PutData len is <= 0");
        return {};
    }
    int size = Size();
    while (len >= size - Used()) {
        if (size > m_maxSize / 2)
            return {};
        size *= 2;
    }
    if (size != Size()) {
        const int oldSize = Size();
        m_storage.resize(static_cast<std::size_t>(size), 0);
        if (m_tail < m_head) {
            // Wrapped data: move the part at the start behind the old end, so it follows the rest.
            std::memcpy(m_storage.data() + oldSize, m_storage.data(), static_cast<std::size_t>(m_tail));
            m_tail += oldSize;
        }
    }
    return Write(data, len);
}
