#pragma once
// The receive ring of the launcher socket. It grows by doubling from 32768 bytes up to a fixed upper
// bound and refuses bytes beyond it: a peer cannot make the launcher allocate without limit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace launcher {

class BB_CircularBuffer {
public:
    static constexpr std::size_t kInitialCapacity = 32768;
    // Room for the largest frame (32767 + 6 bytes) and a chunk behind it, never more.
    static constexpr std::size_t kMaxCapacity = 65536;

    BB_CircularBuffer();

    std::size_t Capacity() const { return m_storage.size(); }
    // Bytes buffered.
    std::size_t Size() const;
    // Appends bytes, growing as needed. False (and nothing appended) when the bound would be passed.
    bool Append(const std::uint8_t* bytes, std::size_t length);
    // Copies count bytes starting offset bytes behind the read index; the caller checks Size().
    void Peek(std::size_t offset, std::uint8_t* out, std::size_t count) const;
    void Consume(std::size_t count);
    void Clear();

private:
    void Grow();

    std::vector<std::uint8_t> m_storage;
    std::size_t m_read = 0;
    std::size_t m_write = 0;
};

} // namespace launcher
