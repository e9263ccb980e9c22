// The draws waiting to go to GL. Consecutive draws that need no state sent between them and read the
// same vertex array go out as one multi-draw command: the terrain's cells and fans, the sky's and the
// interface's quads drawn one after another with the same textures and states. The device sends the
// queue before anything else reaches GL (a state change, an upload, a clear, a resource going away).
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <cstdint>

namespace wf::gfx {

class MemoryBuffer;

// What a queued draw reads: a vertex array of the device's own buffers, or the stream of draws from memory.
struct GlDrawSource {
    const MemoryBuffer* vertexBuffer = nullptr; // null: the stream
    const MemoryBuffer* indexBuffer = nullptr;
    uint32_t fvf = 0, stride = 0, offset = 0;
    GLenum mode = 0;
    bool indexed = false;
    bool operator==(const GlDrawSource&) const = default;
};

class GlDrawQueue {
public:
    static constexpr uint32_t Capacity = 256;

    // True when a draw of this source can join the queued ones.
    bool Joins(const GlDrawSource& s) const { return count_ > 0 && count_ < Capacity && s == source_; }
    bool Empty() const { return count_ == 0; }

    // The vertex array of `source` must be bound until the queue is sent.
    void AddArrays(const GlDrawSource& source, GLint first, GLsizei count);
    void AddElements(const GlDrawSource& source, GLsizei count, uintptr_t byteOffset, GLint baseVertex);
    // Sends the queued draws as one command; false when there were none.
    bool Send();

private:
    void Start(const GlDrawSource& source);

    GlDrawSource source_;
    uint32_t count_ = 0;
    GLint firsts_[Capacity];
    GLsizei counts_[Capacity];
    const void* offsets_[Capacity];
    GLint bases_[Capacity];
};

} // namespace wf::gfx
