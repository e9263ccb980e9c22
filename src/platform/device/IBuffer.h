// A vertex or 16-bit index buffer of the render device, lockable by byte range.
#pragma once

#include <cstdint>

namespace wf::gfx {

enum class BufferKind { Vertex, Index16 };

class IBuffer {
public:
    virtual ~IBuffer() = default;

    virtual BufferKind Kind() const = 0;
    virtual uint32_t Size() const = 0;

    // Locks [offset, offset + size) (size 0: to the end). One lock at a time; a locked buffer must not be
    // drawn from. Null for a range outside the buffer or a buffer already locked.
    virtual void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags = 0) = 0;
    virtual bool Unlock() = 0;
    virtual bool IsLocked() const = 0;

    // The buffer's bytes, for the device's draws. Only valid while not locked.
    virtual const uint8_t* Data() const = 0;
};

} // namespace wf::gfx
