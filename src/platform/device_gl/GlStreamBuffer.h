// A buffer data streams through: one GL buffer written front to back, each piece after the last one, and
// given new storage when it is full, so no write ever waits for a draw that still reads what came before.
// Pieces are either written at once (Write) or staged in memory and sent together (Stage, Commit): the
// draws of one command send their vertices in one upload.
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <cstdint>
#include <vector>

namespace wf::gfx {

class GlStreamBuffer {
public:
    GlStreamBuffer(GLenum target, uint32_t capacity);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint Name() const { return name_; }
    // Copies `bytes` (at least 1) in at a multiple of `align` and returns that offset; at least `reserve`
    // bytes from there lie inside the storage. Binds the buffer to `target` (give one no vertex array holds,
    // such as GL_COPY_WRITE_BUFFER). Nothing may be staged.
    uint32_t Write(const void* data, uint32_t bytes, uint32_t align, uint32_t reserve = 0);
    // True when such a write or stage goes into the current storage (false: it starts new storage, which
    // is only allowed with nothing staged).
    bool Fits(uint32_t bytes, uint32_t align) const
    {
        return (uint64_t(cursor_) + align - 1) / align * align + bytes <= capacity_;
    }
    // Copies `bytes` into memory at the offset they will have in the buffer, which is returned; Commit
    // sends everything staged.
    uint32_t Stage(const void* data, uint32_t bytes, uint32_t align);
    void Commit();
    // Counts the storages the buffer had: offsets handed out before a change of storage no longer hold.
    uint64_t Storage() const { return storage_; }

private:
    // Moves the cursor to a multiple of `align` with `bytes` (and `reserve`) behind it, taking new storage
    // when they do not fit; returns the offset.
    uint32_t Place(uint32_t bytes, uint32_t align, uint32_t reserve);

    GLenum target_;
    GLuint name_ = 0;
    uint32_t capacity_;
    uint32_t cursor_ = 0;
    uint32_t staged_ = 0; // where the staged bytes start (== cursor_ when nothing is staged)
    std::vector<uint8_t> staging_; // bytes [staged_, cursor_) of the buffer
    uint64_t storage_ = 1;
};

} // namespace wf::gfx
