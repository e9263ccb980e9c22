// A buffer data streams through: one GL buffer written front to back, each piece after the last one, so
// no write ever waits for a draw that still reads what came before. Pieces are either written at once
// (Write) or staged in memory and sent together (Stage, Commit): the draws of one command send their
// vertices in one upload.
//
// Kept mapped for good where GL allows it (persistent): a write is then a copy into the mapping, and the
// buffer is a ring whose quarters are fenced once the writes have left them and waited for when they come
// back round. A fence ends the driver's batch of work on a software rasteriser, so the quarters left
// during a frame are fenced together when the owner says the frame is out (FenceLeft); a quarter the
// writes come back to before that is fenced then. Otherwise a full buffer takes new storage.
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <cstdint>
#include <vector>

namespace wf::gfx {

// Waits until the driver has done the work sent before the fence (sending it first if need be).
void WaitForFence(GLsync fence);

class GlStreamBuffer {
public:
    // `persistent` asks for the mapped ring (GL 4.4 or ARB_buffer_storage), which never grows: every piece
    // with what it reserves must fit a quarter of `capacity`.
    GlStreamBuffer(GLenum target, uint32_t capacity, bool persistent = false);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint Name() const { return name_; }
    bool Persistent() const { return mapped_ != nullptr; }
    // Copies `bytes` (at least 1) in at a multiple of `align` and returns that offset; at least `reserve`
    // bytes from there lie inside the storage. Binds the buffer to `target` (give one no vertex array holds,
    // such as GL_COPY_WRITE_BUFFER) unless persistent. Nothing may be staged.
    uint32_t Write(const void* data, uint32_t bytes, uint32_t align, uint32_t reserve = 0);
    // Where the next write would start with this alignment, if it fits before the end (persistent rings).
    uint32_t Cursor() const { return cursor_; }
    // True when such a write or stage goes into the current storage (false: it starts new storage, which
    // is only allowed with nothing staged).
    bool Fits(uint32_t bytes, uint32_t align) const
    {
        return (uint64_t(cursor_) + align - 1) / align * align + bytes <= capacity_;
    }
    // Copies `bytes` into memory at the offset they will have in the buffer, which is returned; Commit
    // sends everything staged.
    uint32_t Stage(const void* data, uint32_t bytes, uint32_t align);
    // As Stage, but hands out the memory for the caller to fill (valid until the next Stage or Reserve);
    // `at` is the offset the bytes will have in the buffer.
    uint8_t* Reserve(uint32_t bytes, uint32_t align, uint32_t& at);
    // Where a piece with this alignment would start in the current storage.
    uint32_t Next(uint32_t align) const { return (cursor_ + align - 1) / align * align; }
    void Commit();
    // Counts the storages the buffer had (and the rounds of a ring): offsets handed out before a change of
    // storage no longer hold.
    uint64_t Storage() const { return storage_; }
    // Fences the quarters of a ring the writes have left since the last call (call it where the driver's
    // work is sent anyway, after a frame).
    void FenceLeft();
    // Fences made so far (tests).
    uint64_t FencesMade() const { return fencesMade_; }

private:
    static constexpr uint32_t kQuarters = 4;
    // Moves the cursor to a multiple of `align` with `bytes` (and `reserve`) behind it, taking new storage
    // (or going round the ring) when they do not fit; returns the offset.
    uint32_t Place(uint32_t bytes, uint32_t align, uint32_t reserve);
    // Fences the quarters the ring leaves and waits for those it comes back to, up to the one holding `end`.
    void Enter(uint32_t end);

    GLenum target_;
    GLuint name_ = 0;
    uint32_t capacity_;
    uint32_t cursor_ = 0;
    uint32_t staged_ = 0; // where the staged bytes start (== cursor_ when nothing is staged)
    std::vector<uint8_t> staging_; // bytes [staged_, cursor_) of the buffer
    uint64_t storage_ = 1;
    uint8_t* mapped_ = nullptr; // the persistent mapping
    uint32_t quarter_ = 0;      // the quarter the ring writes in
    GLsync fences_[kQuarters] = {};
    uint32_t unfenced_ = 0; // quarters left and not fenced yet, a bit each
    uint64_t fencesMade_ = 0;
    void Fence(uint32_t quarter);
};

} // namespace wf::gfx
