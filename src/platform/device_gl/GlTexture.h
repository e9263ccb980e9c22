// A texture of the OpenGL device: the memory copy of MemoryTexture plus a GL texture object that is
// brought up to date, level by level, when the texture is next drawn with.
#pragma once

#include "platform/device/MemoryTexture.h"
#include "platform/device_gl/GlHeaders.h"

#include <cstdint>

namespace wf::gfx {

class GlTexture : public MemoryTexture {
public:
    GlTexture(RenderDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format);
    ~GlTexture() override;

    GLuint Name() const { return name_; }
    bool Changed() const { return dirty_ != 0; }
    // Uploads the levels changed since the last upload; the texture must be bound to the active unit.
    void UploadChanged();

protected:
    void OnLevelChanged(uint32_t level) override;

private:
    void Upload(uint32_t level);

    GLuint name_ = 0;
    uint64_t dirty_;
};

} // namespace wf::gfx
