// Textures of one size, level count and GL format kept as the layers of one GL array texture. Drawing
// with another texture of the same array changes a layer index the draw carries, not the texture bound to
// a unit, so the driver's fragment state stays as it is and such draws can go out as one command.
//
// An array grows by doubling (its layers copied into the new storage, or uploaded again from the textures'
// memory copies where GL cannot copy images); a full one of the largest size is followed by another of the
// same kind. Small arrays of 8-bit colour keep their first layer opaque white, which a stage without a
// texture samples, so such a stage need not bind anything else.
#pragma once

#include "platform/device_gl/GlHeaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf::gfx {

class GlTexture;

struct GlTextureArrayKey {
    uint32_t width = 0, height = 0, levels = 0;
    GLenum format = 0; // GL_RGBA8 or a compressed format
    bool operator==(const GlTextureArrayKey&) const = default;
};

class GlTextureArray {
public:
    // `capacity` layers, the first of them white when `white`.
    GlTextureArray(const GlTextureArrayKey& key, uint32_t capacity, bool white, bool shared);
    ~GlTextureArray();
    GlTextureArray(const GlTextureArray&) = delete;
    GlTextureArray& operator=(const GlTextureArray&) = delete;

    const GlTextureArrayKey& Key() const { return key_; }
    GLuint Name() const { return name_; }
    uint32_t Capacity() const { return uint32_t(layers_.size()); }
    bool Full() const { return live_ + (white_ ? 1u : 0u) >= layers_.size(); }
    bool Empty() const { return live_ == 0; }
    // The white layer, or -1 without one.
    int32_t WhiteLayer() const { return white_ ? 0 : -1; }
    // Whether textures are placed here with others (a private array holds one texture for good).
    bool Shared() const { return shared_; }

    // Takes `texture` into a free layer and returns it; the array must not be full.
    uint32_t Add(GlTexture* texture);
    void Remove(uint32_t layer);
    // New storage of `capacity` layers holding what the old one held; false when GL refused it.
    bool Grow(uint32_t capacity, bool copyImages);

    // Binds the array to the active unit.
    void Bind() const { glBindTexture(GL_TEXTURE_2D_ARRAY, name_); }

    // Gives an array of its own other storage, one not drawn with since before frame `done` (the frames
    // before it are drawn), so that writing it waits for no frame still being drawn: a software
    // rasteriser finishes every frame that reads a texture before the texture is written. The storages
    // left are kept for the next time, up to a few; false when all of them are still being read. What the
    // new storage holds is stale: the caller uploads its texture again.
    bool Renew(uint64_t done);
    // Storages an array of its own has had (tests).
    std::size_t StorageCount() const { return 1 + spares_.size(); }

    // The frame the array was last drawn with (the device counts frames by their Present).
    uint64_t usedFrame = 0;

private:
    struct Spare {
        GLuint name;
        uint64_t usedFrame;
    };
    GLuint Allocate(uint32_t capacity) const;
    void FillWhite() const;

    GlTextureArrayKey key_;
    GLuint name_ = 0;
    bool white_;
    bool shared_;
    std::vector<GlTexture*> layers_; // null where free (and at the white layer)
    std::vector<Spare> spares_;      // storages an array of its own had before
    uint32_t live_ = 0;
};

} // namespace wf::gfx
