/*
 * Hands out aligned offsets in one GL buffer and fills them by a copy into the lasting mapping, by
 * an unsynchronised map of just the new range, or by glBufferSubData when that map fails. Place
 * moves cursor_ for Write and Reserve alike; for a ring it calls Enter, which steps quarter_
 * forward and waits on fences so that writes stay off bytes still being read. Staged bytes occupy
 * [staged_, cursor_) and reach GL at Commit, which must come before the draws that read them.
 */
#include "platform/device_gl/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace wf::gfx {

void WaitForFence(GLsync fence) {
    // The flush is needed on the first wait only, as an unsent fence might never signal. A wait
    // that times out after a second is repeated; a failed one returns, since repeating it could
    // loop forever.
    GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
    while (true) {
        const GLenum r = glClientWaitSync(fence, flags, 1000000000ull);
        if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED || r == GL_WAIT_FAILED)
            return;
        flags = 0;
    }
}

GlStreamBuffer::GlStreamBuffer(GLenum target, uint32_t capacity, bool persistent)
    : target_(target), capacity_(capacity) {
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    if (persistent) {
        const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glBufferStorage(target_, GLsizeiptr(capacity_), nullptr, flags);
        mapped_ = static_cast<uint8_t*>(glMapBufferRange(target_, 0, GLsizeiptr(capacity_), flags));
        if (mapped_)
            return;
        // Storage that cannot be mapped is of no use: a buffer of the ordinary kind instead.
        glDeleteBuffers(1, &name_);
        // A new name is needed: storage made by glBufferStorage is immutable, so glBufferData
        // would fail on the old one.
        glGenBuffers(1, &name_);
        glBindBuffer(target_, name_);
    }
    glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
}

GlStreamBuffer::~GlStreamBuffer() {
    for (GLsync& f : fences_)
        if (f)
            glDeleteSync(f);
    if (mapped_) {
        glBindBuffer(target_, name_);
        glUnmapBuffer(target_);
    }
    glDeleteBuffers(1, &name_);
}

void GlStreamBuffer::Fence(uint32_t quarter) {
    // Every command sent so far that read the quarter is before this fence.
    if (fences_[quarter])
        glDeleteSync(fences_[quarter]);
    fences_[quarter] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    unfenced_ &= ~(1u << quarter);
    ++fencesMade_;
}

void GlStreamBuffer::FenceLeft() {
    // The quarter being written has no bit set, so it gets no fence before the writes leave it.
    for (uint32_t q = 0; q < kQuarters; ++q)
        if (unfenced_ & (1u << q))
            Fence(q);
}

void GlStreamBuffer::Enter(uint32_t end) {
    const uint32_t size = capacity_ / kQuarters;
    // The last byte decides the quarter, not the end: with a capacity of 4096, an end of 1024 is
    // still quarter 0 and 1025 is quarter 1. The minimum covers a capacity that four does not
    // divide, whose odd bytes at the end count to the last quarter.
    const uint32_t last = std::min((end - 1) / size, kQuarters - 1);
    while (quarter_ != last) {
        // The quarter being left is fenced later, once the commands reading it have been sent.
        unfenced_ |= 1u << quarter_;
        quarter_ = (quarter_ + 1) % kQuarters;
        if (unfenced_ & (1u << quarter_))
            Fence(quarter_); // left and come back to before it was fenced: the commands are out
        if (GLsync f = fences_[quarter_]) {
            WaitForFence(f);
            glDeleteSync(f);
            fences_[quarter_] = nullptr;
        }
    }
}

uint32_t GlStreamBuffer::Place(uint32_t bytes, uint32_t align, uint32_t reserve) {
    const uint32_t need = std::max(bytes, reserve);
    // Rounding by division also suits alignments that are not powers of two, such as a vertex
    // stride: cursor 100 with align 24 gives 120. The sum is 64 bits wide so that it cannot wrap;
    // align must not be 0.
    uint64_t at = (uint64_t(cursor_) + align - 1) / align * align;
    if (at + need > capacity_) {
        if (mapped_) {
            // Round the ring: through the quarters at its end, to its start.
            Enter(capacity_);
            quarter_ = kQuarters - 1;
            at = 0;
            ++storage_;
        } else {
            while (need > capacity_)
                capacity_ *= 2;
            // The same name gets fresh storage even when the capacity was enough, while draws
            // already sent keep reading the old one. That is what lets later writes map without
            // synchronising.
            glBindBuffer(target_, name_);
            glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
            ++storage_;
            at = 0;
        }
        staged_ = 0;
    }
    if (mapped_)
        Enter(uint32_t(at + need));
    // Only `bytes` are used up; the rest of a larger reserve was merely checked for room and may
    // go to the next piece.
    cursor_ = uint32_t(at + bytes);
    return uint32_t(at);
}

uint32_t GlStreamBuffer::Write(const void* data, uint32_t bytes, uint32_t align, uint32_t reserve) {
    const uint32_t at = Place(bytes, align, reserve);
    // Keeps the two equal, which marks nothing staged; otherwise the next Reserve would count
    // these bytes as staged.
    staged_ = cursor_;
    if (mapped_) {
        std::memcpy(mapped_ + at, data, bytes);
        return at;
    }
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
    uint32_t at = 0;
    std::memcpy(Reserve(bytes, align, at), data, bytes);
    return at;
}

uint8_t* GlStreamBuffer::Reserve(uint32_t bytes, uint32_t align, uint32_t& at) {
    // A new batch starts at the aligned offset, so the padding before it is not uploaded. With
    // cursor 10 and align 16, staged_ becomes 16 and the piece lies at the start of staging_.
    if (staged_ == cursor_)
        staged_ = (cursor_ + align - 1) / align * align;
    at = Place(bytes, align, 0);
    // Grows by doubling, capped at the capacity unless the batch needs more, so that many small
    // pieces do not each reallocate.
    if (staging_.size() < cursor_ - staged_)
        staging_.resize(std::max<size_t>(cursor_ - staged_, std::min<size_t>(capacity_, 2 * staging_.size())));
    return staging_.data() + (at - staged_);
}

void GlStreamBuffer::Commit() {
    if (staged_ >= cursor_) {
        staged_ = cursor_;
        return;
    }
    // One range covers the whole batch, including alignment gaps between its pieces.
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
