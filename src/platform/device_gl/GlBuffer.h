// A vertex or index buffer of the OpenGL device: the memory copy of MemoryBuffer plus a GL buffer object
// that is brought up to date when the buffer is unlocked. A vertex buffer also keeps the vertex arrays that
// read from it, one per vertex format, stride and offset it was drawn with.
#pragma once

#include "platform/device/MemoryBuffer.h"
#include "platform/device_gl/GlHeaders.h"

#include <vector>

namespace wf::gfx {

struct FvfLayout;

class GlBuffer : public MemoryBuffer {
public:
    GlBuffer(RenderDevice* owner, BufferKind kind, uint32_t bytes);
    ~GlBuffer() override;

    // A vertex array reading this buffer, and the index buffer last bound to it (as of `epoch`).
    struct Binding {
        uint32_t fvf, stride, offset;
        GLuint vao;
        GLuint elements = 0;
        uint64_t epoch = 0;
    };

    GLuint Name() const { return name_; }
    // The vertex array reading this buffer with the layout at `offset`; made (and left bound) on first use.
    Binding& VertexArray(uint32_t fvf, const FvfLayout& layout, uint32_t stride, uint32_t offset) const;

protected:
    void OnUnlocked(uint32_t offset, uint32_t size) override;

private:
    GLuint name_ = 0;
    mutable std::vector<Binding> bindings_;
};

// Points the vertex attributes of the bound vertex array at the bound array buffer, for one layout.
void SetVertexAttributes(const FvfLayout& layout, uint32_t stride, uint32_t offset);

} // namespace wf::gfx
