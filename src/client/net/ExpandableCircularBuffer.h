#pragma once
// A byte ring that grows by doubling instead of refusing data, up to a fixed upper bound so that
// what a peer sends cannot take the program's memory.
#include "client/net/CircularBuffer.h"

class ExpandableCircularBuffer : public CircularBuffer {
public:
    ExpandableCircularBuffer(int initialSize, int maxSize) : CircularBuffer(initialSize), m_maxSize(maxSize) {}

    // As CircularBuffer::PutData, growing first while len is not below the free space. Refuses
    // (empty spans, nothing written) when the storage would have to pass the upper bound.
    std::pair<RingSpan, RingSpan> PutData(const std::uint8_t* data, int len) override;

    int MaxSize() const { return m_maxSize; }

private:
    int m_maxSize;
};
