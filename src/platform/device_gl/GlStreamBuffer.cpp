#include "platform/device_gl/GlStreamBuffer.h"

#include <cstring>

namespace wf::gfx {

GlStreamBuffer::GlStreamBuffer(GLenum target, uint32_t capacity) : target_(target), capacity_(capacity) {
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &name_);
}

uint32_t GlStreamBuffer::Write(const void* data, uint32_t bytes, uint32_t align) {
    glBindBuffer(target_, name_);
    uint64_t at = (uint64_t(cursor_) + align - 1) / align * align;
    if (at + bytes > capacity_) {
        while (bytes > capacity_)
            capacity_ *= 2;
        glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    // Unsynchronised: the range was never handed to a draw since the storage was made.
    void* p = glMapBufferRange(target_, GLintptr(at), GLsizeiptr(bytes),
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (p) {
        std::memcpy(p, data, bytes);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(at), GLsizeiptr(bytes), data);
    }
    cursor_ = uint32_t(at + bytes);
    return uint32_t(at);
}

} // namespace wf::gfx
