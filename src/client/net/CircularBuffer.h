#pragma once
// A byte ring: head is the read index, tail the write index, and one byte always stays free, so
// data fit only when their length is below the free space.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct RingSpan {
    std::uint8_t* data = nullptr;
    int length = 0;
};

class CircularBuffer {
public:
    explicit CircularBuffer(int size);
    virtual ~CircularBuffer() = default;

    // Writes len bytes at the tail, in one span or, across the end of the storage, two. Refuses
    // (empty spans, nothing written) when len is not below the free space; len 0 or less is an
    // error reported on the console.
    virtual std::pair<RingSpan, RingSpan> PutData(const std::uint8_t* data, int len);

    int Size() const { return static_cast<int>(m_storage.size()); }
    int Used() const;
    int Free() const { return Size() - Used(); }

    // The byte at offset from the head; offset must be below Used().
    std::uint8_t At(int offset) const { return m_storage[static_cast<std::size_t>(WrapIndex(m_head + offset))]; }
    // Copies n bytes starting offset bytes after the head; offset + n must not pass Used().
    void Peek(int offset, std::uint8_t* out, int n) const;
    // Drops n bytes at the head (n at most Used()).
    void Skip(int n) { m_head = WrapIndex(m_head + n); }
    void Clear() { m_head = m_tail = 0; }

protected:
    int WrapIndex(int i) const { return i >= Size() ? i - Size() : i; }
    std::pair<RingSpan, RingSpan> Write(const std::uint8_t* data, int len);

    std::vector<std::uint8_t> m_storage;
    int m_head = 0;
    int m_tail = 0;
};
