#include "platform/device_gl/GlBuffer.h"

#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/ShaderGenerator.h"

namespace wf::gfx {

GlBuffer::GlBuffer(RenderDevice* owner, BufferKind kind, uint32_t bytes) : MemoryBuffer(owner, kind, bytes) {
    glGenBuffers(1, &name_);
    // The copy-write target leaves the vertex array's and the device's bindings alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), Data(), GL_STATIC_DRAW);
    WF_GL_CHECK("buffer create");
}

GlBuffer::~GlBuffer() {
    // Once the device has ended, its context has taken the GL buffer and vertex arrays with it.
    auto* device = static_cast<GlDevice*>(Owner());
    if (!device)
        return;
    device->FlushDraws(); // queued draws may read this buffer
    for (const Binding& b : bindings_)
        glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &name_);
}

void GlBuffer::OnUnlocked(uint32_t offset, uint32_t size) {
    // Draws still queued read the contents they were made with. Without its device only the memory copy
    // changes.
    auto* device = static_cast<GlDevice*>(Owner());
    if (!device)
        return;
    device->FlushDraws();
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (offset == 0 && size == Size()) {
        // A whole new content: new storage, so draws still reading the old one never wait.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(size), Data(), GL_DYNAMIC_DRAW);
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), Data() + offset);
    }
    WF_GL_CHECK("buffer upload");
}

GlBuffer::Binding& GlBuffer::VertexArray(uint32_t fvf, const FvfLayout& layout, uint32_t stride,
                                         uint32_t offset) const {
    for (Binding& b : bindings_)
        if (b.fvf == fvf && b.stride == stride && b.offset == offset)
            return b;
    Binding b{fvf, stride, offset, 0};
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, name_);
    SetVertexAttributes(layout, stride, offset);
    bindings_.push_back(b);
    return bindings_.back();
}

void SetVertexAttributes(const FvfLayout& l, uint32_t stride, uint32_t offset) {
    const auto s = GLsizei(stride);
    auto attrib = [&](GLuint loc, int32_t off, GLint size, GLenum type, GLboolean norm) {
        if (off < 0) {
            glDisableVertexAttribArray(loc);
            return;
        }
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, type, norm, s,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + uint32_t(off))));
    };
    attrib(AttrPosition, l.position, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
    attrib(AttrNormal, l.normal, 3, GL_FLOAT, GL_FALSE);
    // Packed colours are B, G, R, A bytes in memory.
    attrib(AttrDiffuse, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attrib(AttrSpecular, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    for (uint32_t i = 0; i < 8; ++i)
        attrib(AttrTex0 + i, i < l.texCount ? l.tex[i] : -1, GLint(l.texSize[i]), GL_FLOAT, GL_FALSE);
}

} // namespace wf::gfx
