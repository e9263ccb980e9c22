// A texture of the OpenGL device: the memory copy of MemoryTexture plus a layer of a GL array texture
// (GlTextureArray) the device chose for it. A level is uploaded into the layer when it is unlocked (or,
// for a texture never written, when it is first drawn with).
#pragma once

#include "platform/device/MemoryTexture.h"
#include "platform/device_gl/GlHeaders.h"

#include <cstdint>

namespace wf::gfx {

class GlDevice;
class GlTextureArray;

class GlTexture : public MemoryTexture {
public:
    GlTexture(GlDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format);
    ~GlTexture() override;

    // GL_RGBA8, or the compressed format of a block-compressed texture.
    GLenum GlFormat() const;
    GlTextureArray* Array() const { return array_; }
    uint32_t Layer() const { return layer_; }
    // Set by the device when it places the texture; every level is uploaded again.
    void Place(GlTextureArray* array, uint32_t layer);

    bool Changed() const { return dirty_ != 0; }
    // Whether every texel of the first level is fully opaque (worked out once per change of it).
    bool Opaque() const;
    // Uploads the levels changed since the last upload into the texture's layer.
    void UploadChanged();
    void UploadAll();

protected:
    void OnLevelChanged(uint32_t level) override;

private:
    void Upload(uint32_t level);
    GlDevice* Device() const;

    GlTextureArray* array_ = nullptr;
    uint32_t layer_ = 0;
    uint64_t dirty_;
    mutable int8_t opaque_ = -1; // -1: not worked out since the first level changed
};

} // namespace wf::gfx
