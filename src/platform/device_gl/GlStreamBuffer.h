// The buffer draws from memory stream through: one GL buffer written front to back, each draw's data
// after the last one's, and given new storage when it is full, so no write ever waits for a draw that
// still reads what came before.
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <cstdint>

namespace wf::gfx {

class GlStreamBuffer {
public:
    GlStreamBuffer(GLenum target, uint32_t capacity);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint Name() const { return name_; }
    // Copies `bytes` (at least 1) in at a multiple of `align` and returns that offset. Binds the buffer to
    // `target` (give one no vertex array holds, such as GL_COPY_WRITE_BUFFER).
    uint32_t Write(const void* data, uint32_t bytes, uint32_t align);
    // True when such a write goes into the current storage (false: it starts new storage).
    bool Fits(uint32_t bytes, uint32_t align) const
    {
        return (uint64_t(cursor_) + align - 1) / align * align + bytes <= capacity_;
    }

private:
    GLenum target_;
    GLuint name_ = 0;
    uint32_t capacity_;
    uint32_t cursor_ = 0;
};

} // namespace wf::gfx
