#include "platform/device_gl/GlStreamBuffer.h"

#include <algorithm>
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

uint32_t GlStreamBuffer::Place(uint32_t bytes, uint32_t align, uint32_t reserve) {
    const uint32_t need = std::max(bytes, reserve);
    uint64_t at = (uint64_t(cursor_) + align - 1) / align * align;
    if (at + need > capacity_) {
        while (need > capacity_)
            capacity_ *= 2;
        glBindBuffer(target_, name_);
        glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        ++storage_;
        at = 0;
        staged_ = 0;
    }
    cursor_ = uint32_t(at + bytes);
    return uint32_t(at);
}

uint32_t GlStreamBuffer::Write(const void* data, uint32_t bytes, uint32_t align, uint32_t reserve) {
    const uint32_t at = Place(bytes, align, reserve);
    staged_ = cursor_;
    glBindBuffer(target_, name_);
    // Unsynchronised: the range was never handed to a draw since the storage was made.
    void* p = glMapBufferRange(target_, GLintptr(at), GLsizeiptr(bytes),
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (p) {
        std::memcpy(p, data, bytes);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(at), GLsizeiptr(bytes), data);
    }
    return at;
}

uint32_t GlStreamBuffer::Stage(const void* data, uint32_t bytes, uint32_t align) {
    if (staged_ == cursor_)
        staged_ = (cursor_ + align - 1) / align * align;
    const uint32_t at = Place(bytes, align, 0);
    if (staging_.size() < cursor_ - staged_)
        staging_.resize(std::max<size_t>(cursor_ - staged_, std::min<size_t>(capacity_, 2 * staging_.size())));
    std::memcpy(staging_.data() + (at - staged_), data, bytes);
    return at;
}

void GlStreamBuffer::Commit() {
    if (staged_ >= cursor_) {
        staged_ = cursor_;
        return;
    }
    const uint32_t bytes = cursor_ - staged_;
    glBindBuffer(target_, name_);
    void* p = glMapBufferRange(target_, GLintptr(staged_), GLsizeiptr(bytes),
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (p) {
        std::memcpy(p, staging_.data(), bytes);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(staged_), GLsizeiptr(bytes), staging_.data());
    }
    staged_ = cursor_;
}

} // namespace wf::gfx
