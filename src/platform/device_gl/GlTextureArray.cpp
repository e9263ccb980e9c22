/*
 * Keeps one GL array texture together with a table of the textures living in its layers. Add and
 * Remove change only that table and the live count, while Grow and Renew exchange the GL storage
 * and leave layer numbers as they were. The white layer has no entry in the table, so code that
 * scans or counts layers has to allow for it. New storage starts without defined pixels: FillWhite
 * writes the white layer and the textures' own uploads the rest.
 */
#include "platform/device_gl/GlTextureArray.h"

#include "platform/device/DeviceTypes.h"
#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlTexture.h"

#include <algorithm>

namespace wf::gfx {
namespace {

uint32_t LevelSide(uint32_t side, uint32_t level) {
    // A 256 by 64 image at level 7 gives a width of 2 and, since 64 >> 7 is 0, a height of 1.
    return std::max(1u, side >> level);
}

bool Compressed(GLenum format) {
    return format != GL_RGBA8;
}

uint32_t CompressedLevelBytes(GLenum format, uint32_t width, uint32_t height) {
    const uint32_t block = format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? 8 : 16;
    // A block covers 4 by 4 pixels and a partial one counts whole: 10 by 6 in DXT1 is 3 * 2 blocks
    // of 8 bytes, 48 in all.
    return std::max(1u, (width + 3) / 4) * std::max(1u, (height + 3) / 4) * block;
}

} // namespace

GlTextureArray::GlTextureArray(const GlTextureArrayKey& key, uint32_t capacity, bool white, bool shared)
    : key_(key), white_(white), shared_(shared) {
    // With a single layer a white array would count as full before taking its first texture.
    capacity = std::max(capacity, white ? 2u : 1u);
    name_ = Allocate(capacity);
    layers_.assign(capacity, nullptr);
    if (white_)
        FillWhite();
}

GlTextureArray::~GlTextureArray() {
    if (name_)
        glDeleteTextures(1, &name_);
    for (const Spare& spare : spares_)
        glDeleteTextures(1, &spare.name);
}

bool GlTextureArray::Renew(uint64_t done) {
    // A texture written every frame needs three: the frame being drawn reads one, the frame being built
    // drew with another before the write.
    constexpr std::size_t kMaxSpares = 3;
    if (shared_)
        return false;
    for (Spare& spare : spares_) {
        // With `done` at 7, a spare last used in frame 6 qualifies and one used in frame 7 does
        // not.
        if (spare.usedFrame < done) {
            std::swap(spare.name, name_);
            // The frame travels with the name, so each storage stays paired with its own last use.
            // A spare was filled when it was made and still has its white layer.
            std::swap(spare.usedFrame, usedFrame);
            return true;
        }
    }
    if (spares_.size() >= kMaxSpares)
        return false;
    const GLuint made = Allocate(uint32_t(layers_.size()));
    if (!made)
        return false;
    spares_.push_back({name_, usedFrame});
    name_ = made;
    usedFrame = 0;
    if (white_)
        FillWhite();
    return true;
}

GLuint GlTextureArray::Allocate(uint32_t capacity) const {
    GLuint name = 0;
    glGenTextures(1, &name);
    // A unit the device never draws with, so its bindings stay as they are.
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit GL expects levels down to 1 by 1 for mipmapped sampling and treats a
    // shorter chain as incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, GLint(key_.levels) - 1);
    for (uint32_t level = 0; level < key_.levels; ++level) {
        const auto w = GLsizei(LevelSide(key_.width, level)), h = GLsizei(LevelSide(key_.height, level));
        if (Compressed(key_.format))
            glCompressedTexImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), key_.format, w, h, GLsizei(capacity), 0,
                                   GLsizei(CompressedLevelBytes(key_.format, uint32_t(w), uint32_t(h)) * capacity),
                                   nullptr);
        else
            glTexImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), GL_RGBA8, w, h, GLsizei(capacity), 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    WF_GL_CHECK("texture array storage");
    return name;
}

void GlTextureArray::FillWhite() const {
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
    Bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // One buffer sized for level 0 serves every level, as no smaller level needs more pixels.
    const std::vector<uint32_t> white(size_t(key_.width) * key_.height, 0xFFFFFFFFu);
    for (uint32_t level = 0; level < key_.levels; ++level)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, 0, GLsizei(LevelSide(key_.width, level)),
                        GLsizei(LevelSide(key_.height, level)), 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        white.data());
    WF_GL_CHECK("white layer");
}

uint32_t GlTextureArray::Add(GlTexture* texture) {
    const uint32_t first = white_ ? 1 : 0;
    for (uint32_t layer = first; layer < layers_.size(); ++layer) {
        if (!layers_[layer]) {
            layers_[layer] = texture;
            ++live_;
            return layer;
        }
    }
    return first; // not reached: the caller checks Full
}

void GlTextureArray::Remove(uint32_t layer) {
    // The white layer is null in the table too, so removing it, or a layer already free, leaves
    // the live count right.
    if (layer < layers_.size() && layers_[layer]) {
        layers_[layer] = nullptr;
        --live_;
    }
}

bool GlTextureArray::Grow(uint32_t capacity, bool copyImages) {
    const GLuint grown = Allocate(capacity);
    if (!grown)
        return false;
    const auto old = uint32_t(layers_.size());
    // The copy covers all old layers, the white one included, so only the other path has to fill
    // it again. `capacity` must not be below the old count.
    if (copyImages) {
        for (uint32_t level = 0; level < key_.levels; ++level)
            glCopyImageSubData(name_, GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, 0, grown, GL_TEXTURE_2D_ARRAY,
                               GLint(level), 0, 0, 0, GLsizei(LevelSide(key_.width, level)),
                               GLsizei(LevelSide(key_.height, level)), GLsizei(old));
    }
    glDeleteTextures(1, &name_);
    // The new name has to be in place before the refill below, because FillWhite binds through it.
    name_ = grown;
    layers_.resize(capacity, nullptr);
    if (!copyImages) {
        if (white_)
            FillWhite();
        for (GlTexture* t : layers_)
            if (t)
                t->UploadAll();
    }
    WF_GL_CHECK("texture array growth");
    return true;
}

} // namespace wf::gfx
