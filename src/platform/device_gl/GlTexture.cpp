#include "platform/device_gl/GlTexture.h"

#include "platform/device/RenderDevice.h"
#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlDevice.h"

namespace wf::gfx {
namespace {

// DXT2 and DXT4 hold premultiplied colour in the same blocks as DXT3 and DXT5; the device samples them
// as stored.
GLenum CompressedFormat(Format f) {
    switch (f) {
    case Format::Dxt1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case Format::Dxt2:
    case Format::Dxt3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case Format::Dxt4:
    case Format::Dxt5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return 0;
    }
}

} // namespace

GlTexture::GlTexture(RenderDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format)
    : MemoryTexture(owner, width, height, levels, format), dirty_(levels >= 64 ? ~0ull : (1ull << levels) - 1) {
    glGenTextures(1, &name_);
    // A unit the device never draws with, so its bindings stay as they are.
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels) - 1);
    WF_GL_CHECK("glGenTextures");
}

GlTexture::~GlTexture() {
    // Once the device has ended, its context has taken the GL texture with it.
    auto* device = static_cast<GlDevice*>(Owner());
    if (!device)
        return;
    device->FlushDraws(); // queued draws may sample this texture
    if (name_)
        glDeleteTextures(1, &name_);
}

void GlTexture::OnLevelChanged(uint32_t level) {
    dirty_ |= (1ull << level);
    if (RenderDevice* device = Owner())
        device->MarkChanged(StateChange::Textures);
}

void GlTexture::UploadChanged() {
    for (uint32_t level = 0; level < LevelCount(); ++level)
        if (dirty_ & (1ull << level))
            Upload(level);
    dirty_ = 0;
    WF_GL_CHECK("texture upload");
}

void GlTexture::Upload(uint32_t level) {
    const GLsizei w = GLsizei(Width(level)), h = GLsizei(Height(level));
    const Format f = GetFormat();
    if (IsBlockCompressed(f)) {
        const auto& data = LevelData(level);
        glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), CompressedFormat(f), w, h, 0, GLsizei(data.size()),
                               data.data());
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (f == Format::A8R8G8B8) {
        // Stored as B, G, R, A bytes: GL takes the rows as they are.
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     LevelData(level).data());
        return;
    }
    // The other formats go through A8R8G8B8. The buffer is kept for the next upload (a text changing its
    // texture allocates nothing), unless a large picture made it large.
    static std::vector<uint32_t> argb;
    DecodeLevel(level, argb);
    glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    constexpr size_t kKeptPixels = 512 * 512;
    if (argb.capacity() > kKeptPixels)
        argb = {};
}

} // namespace wf::gfx
