#include "platform/device_gl/GlTexture.h"

#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlTextureArray.h"

#include <vector>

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

uint64_t AllLevels(uint32_t levels) {
    return levels >= 64 ? ~0ull : (1ull << levels) - 1;
}

} // namespace

GlTexture::GlTexture(GlDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format)
    : MemoryTexture(owner, width, height, levels, format), dirty_(AllLevels(levels)) {}

GlTexture::~GlTexture() {
    if (GlDevice* device = Device())
        device->ForgetTexture(*this);
}

GlDevice* GlTexture::Device() const {
    // Only a GlDevice makes GlTextures. Once the device has ended there is none: it took the array
    // textures with it, and the texture keeps only its memory copy.
    return static_cast<GlDevice*>(Owner());
}

GLenum GlTexture::GlFormat() const {
    return IsBlockCompressed(GetFormat()) ? CompressedFormat(GetFormat()) : GLenum(GL_RGBA8);
}

void GlTexture::Place(GlTextureArray* array, uint32_t layer) {
    array_ = array;
    layer_ = layer;
    dirty_ = AllLevels(LevelCount()); // the layer holds what its last texture left there
}

bool GlTexture::Opaque() const {
    if (opaque_ >= 0)
        return opaque_ != 0;
    const std::vector<uint8_t>& d = LevelData(0);
    bool opaque = true;
    switch (GetFormat()) {
    case Format::R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::L8:
        break;
    case Format::A8R8G8B8:
        for (size_t i = 3; i < d.size() && opaque; i += 4)
            opaque = d[i] == 0xFF;
        break;
    case Format::A4R4G4B4:
        for (size_t i = 1; i < d.size() && opaque; i += 2)
            opaque = (d[i] & 0xF0) == 0xF0;
        break;
    case Format::A1R5G5B5:
        for (size_t i = 1; i < d.size() && opaque; i += 2)
            opaque = (d[i] & 0x80) != 0;
        break;
    case Format::A8L8:
        for (size_t i = 1; i < d.size() && opaque; i += 2)
            opaque = d[i] == 0xFF;
        break;
    case Format::Dxt1:
        // A block of one colour no greater than the other has a transparent fourth code.
        for (size_t b = 0; b + 8 <= d.size() && opaque; b += 8) {
            const unsigned c0 = d[b] | d[b + 1] << 8, c1 = d[b + 2] | d[b + 3] << 8;
            if (c0 > c1)
                continue;
            for (size_t i = 4; i < 8 && opaque; ++i)
                for (int shift = 0; shift < 8 && opaque; shift += 2)
                    opaque = ((d[b + i] >> shift) & 3) != 3;
        }
        break;
    default:
        opaque = false;
        break;
    }
    opaque_ = opaque ? 1 : 0;
    return opaque;
}

void GlTexture::OnLevelChanged(uint32_t level) {
    if (level == 0)
        opaque_ = -1;
    dirty_ |= (1ull << level);
    if (GlDevice* device = Device())
        device->TextureChanged(*this);
}

void GlTexture::UploadChanged() {
    if (!array_)
        return;
    for (uint32_t level = 0; level < LevelCount(); ++level)
        if (dirty_ & (1ull << level))
            Upload(level);
    dirty_ = 0;
    WF_GL_CHECK("texture upload");
}

void GlTexture::UploadAll() {
    dirty_ = AllLevels(LevelCount());
    UploadChanged();
}

void GlTexture::Upload(uint32_t level) {
    const GLsizei w = GLsizei(Width(level)), h = GLsizei(Height(level));
    const auto layer = GLint(layer_);
    // A unit the device never draws with, so its bindings stay as they are.
    glActiveTexture(GL_TEXTURE0 + kMaxTextureStages);
    array_->Bind();
    const Format f = GetFormat();
    if (IsBlockCompressed(f)) {
        const auto& data = LevelData(level);
        glCompressedTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, layer, w, h, 1, CompressedFormat(f),
                                  GLsizei(data.size()), data.data());
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (f == Format::A8R8G8B8) {
        // Stored as B, G, R, A bytes: GL takes the rows as they are.
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, layer, w, h, 1, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, LevelData(level).data());
        return;
    }
    // The other formats go through A8R8G8B8. The buffer is kept for the next upload (a text changing its
    // texture allocates nothing), unless a large picture made it large.
    static std::vector<uint32_t> argb;
    DecodeLevel(level, argb);
    if (!argb.empty())
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, layer, w, h, 1, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    constexpr size_t kKeptPixels = 512 * 512;
    if (argb.capacity() > kKeptPixels)
        argb = {};
}

} // namespace wf::gfx
