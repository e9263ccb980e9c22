// A texture of the OpenGL device: the memory copy of MemoryTexture plus a GL texture object that is
// brought up to date, level by level, when the texture is next bound.
#pragma once

#include "platform/device/MemoryTexture.h"
#include "platform/device_gl/GlHeaders.h"

#include <cstdint>

namespace wf::gfx {

class GlTexture : public MemoryTexture {
public:
    GlTexture(RenderDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format);
    ~GlTexture() override;

    // Uploads changed levels; returns the GL texture name.
    GLuint Bind(GLenum unit);

protected:
    void OnLevelChanged(uint32_t level) override { dirty_ |= (1ull << level); }

private:
    void Upload(uint32_t level);

    GLuint name_ = 0;
    uint64_t dirty_;
};

} // namespace wf::gfx
