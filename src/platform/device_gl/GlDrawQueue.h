// The draws waiting to go to GL. Consecutive draws that need no state sent between them and read the
// same vertex array go out as one multi-draw command: the terrain's cells and fans, the sky's and the
// interface's quads drawn one after another with the same textures and states, a character's parts. Each
// draw keeps what may differ from the one before it without a state change (its world matrix, material and
// texture layers), which the program reads by the draw's index in the command (and the base instance a
// command of one draw gives, so that it reads its record where it lies), or, for joined draws, by the
// index each vertex carries. The device sends the queue before anything else reaches GL (a state change,
// an upload, a clear, a resource going away).
#pragma once

#include "platform/device/DeviceTypes.h"
#include "platform/device_gl/GlHeaders.h"

#include <cstdint>
#include <cstring>

namespace wf::gfx {

class MemoryBuffer;

// What a queued draw reads: a vertex array of the device's own buffers, or the stream of draws from memory.
struct GlDrawSource {
    const MemoryBuffer* vertexBuffer = nullptr; // null: the stream
    const MemoryBuffer* indexBuffer = nullptr;
    uint32_t fvf = 0, stride = 0, offset = 0;
    GLenum mode = 0;
    bool indexed = false;
    // The draws' vertices carry their index in the command and follow one another in the stream, their
    // indices counting from the command's first vertex, and their primitives are lists: the command is
    // one GL draw.
    bool joined = false;
    bool operator==(const GlDrawSource&) const = default;
};

// The values of one draw the program reads from its draw block (std140 layout).
struct GlDrawData {
    float worldView[16];
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float matPower[4];
    int32_t layers[kMaxTextureStages]; // the layer each stage samples
    bool operator==(const GlDrawData& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(GlDrawData) == 176);

class GlDrawQueue {
public:
    static constexpr uint32_t Capacity = 256;

    // Draws one command may hold (at most Capacity): 1 where the program cannot tell draws apart.
    void SetLimit(uint32_t limit) { limit_ = limit < 1 ? 1 : limit > Capacity ? Capacity : limit; }
    uint32_t Limit() const { return limit_; }
    // True when a draw of this source with these values can join the queued ones.
    bool Joins(const GlDrawSource& s, const GlDrawData& d) const
    {
        return count_ > 0 && count_ < limit_ && s == source_ && (limit_ > 1 || d == data_[count_ - 1]);
    }
    bool Empty() const { return count_ == 0; }
    uint32_t Count() const { return count_; }
    const GlDrawData* Data() const { return data_; }

    // The vertex array of `source` must be bound until the queue is sent; the caller sends the queue first
    // when the draw does not join it.
    void AddArrays(const GlDrawSource& source, const GlDrawData& data, GLint first, GLsizei count);
    void AddElements(const GlDrawSource& source, const GlDrawData& data, GLsizei count, uintptr_t byteOffset,
                     GLint baseVertex);
    // Whether a command of one draw may say where its record lies (GL 4.2 or ARB_base_instance).
    void SetBaseInstances(bool on) { baseInstances_ = on; }
    // Whether the queued draws are fans of four vertices of a buffer of the device's (cells, quads), which
    // go out as runs of draws with the same values (SendQuadRuns).
    bool QuadFans() const;
    // Writes the six indices of two triangles for each queued fan, in the fans' own order of vertices.
    void QuadIndices(uint16_t* out) const;
    // Sends the queued fans, each run of them with the same values as one indexed list whose indices lie
    // at `indexOffset` of the bound element buffer, reading the record of the run's first draw (the
    // records of the command from the first on); returns the draws GL is given.
    uint32_t SendQuadRuns(uintptr_t indexOffset);
    // Sends the queued draws as one command and returns the draws GL is given (0 when none were queued).
    // A command of one draw reads the record `base` of the draw block (with base instances), one of
    // several the records from the first on.
    uint32_t Send(uint32_t base = 0);

private:
    void Start(const GlDrawSource& source, const GlDrawData& data);
    // Whether the queued draws lie one after another, so that one GL draw covers them all.
    bool Contiguous() const;

    GlDrawSource source_;
    uint32_t count_ = 0;
    uint32_t limit_ = Capacity;
    bool baseInstances_ = false;
    GLint firsts_[Capacity];
    GLsizei counts_[Capacity];
    const void* offsets_[Capacity];
    GLint bases_[Capacity];
    GlDrawData data_[Capacity];
};

} // namespace wf::gfx
