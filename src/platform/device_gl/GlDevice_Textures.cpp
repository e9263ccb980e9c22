// Where the OpenGL device keeps its textures: layers of array textures shared by textures of one size,
// level count and format, or an array of its own for a large texture or one written while frames use it.
#include "platform/device_gl/GlDevice.h"

#include "platform/device_gl/GlTexture.h"
#include "platform/device_gl/GlTextureArray.h"

#include <algorithm>

namespace wf::gfx {
namespace {

// Larger textures get an array of their own: growing a shared one would copy too much.
constexpr uint64_t kSharedPixels = 1024 * 1024;
// Arrays of textures up to this size keep a white layer (larger ones would spend too much on it).
constexpr uint64_t kWhitePixels = 512 * 512;
// Layers a new shared array starts with, for small and for larger textures.
constexpr uint32_t kFirstSmallLayers = 8;
constexpr uint32_t kFirstLargeLayers = 2;

} // namespace

void GlDevice::PlaceTexture(GlTexture& texture, bool shared) {
    const GlTextureArrayKey key{texture.Width(), texture.Height(), texture.LevelCount(), texture.GlFormat()};
    const uint64_t pixels = uint64_t(key.width) * key.height;
    shared = shared && pixels <= kSharedPixels;
    GlTextureArray* array = nullptr;
    if (shared) {
        GlTextureArray* growable = nullptr;
        for (const auto& a : arrays_) {
            if (!a->Shared() || !(a->Key() == key))
                continue;
            if (!a->Full()) {
                array = a.get();
                break;
            }
            if (a->Capacity() < maxLayers_)
                growable = a.get();
        }
        if (!array && growable) {
            FlushDraws(); // the queued draws may read the storage that goes
            if (growable->Grow(std::min(2 * growable->Capacity(), maxLayers_), copyImages_)) {
                ForgetArrayBindings(growable);
                array = growable;
            }
        }
    }
    if (!array) {
        const bool small = pixels <= kWhitePixels;
        // An array of its own keeps one too: a glyph page written while frames are drawn is such an array,
        // and the untextured rectangles drawn between its texts then sample its white layer.
        const bool white = small && key.format == GL_RGBA8 && maxLayers_ >= 2;
        const uint32_t layers = !shared ? 1 : small ? kFirstSmallLayers : kFirstLargeLayers;
        auto made = std::make_unique<GlTextureArray>(key, std::min(layers, maxLayers_), white, shared);
        if (!made->Name())
            return;
        arrays_.push_back(std::move(made));
        array = arrays_.back().get();
    }
    texture.Place(array, array->Add(&texture));
}

void GlDevice::ForgetTexture(GlTexture& texture) {
    GlTextureArray* array = texture.Array();
    if (!array)
        return;
    array->Remove(texture.Layer());
    texture.Place(nullptr, 0);
    if (array->Empty())
        DropArray(array);
}

void GlDevice::TextureChanged(GlTexture& texture) {
    FlushDraws(); // the queued draws read the contents they were made with
    MarkChanged(StateChange::Textures);
    GlTextureArray* array = texture.Array();
    if (!array)
        return;
    // Writing into an array the frame has already drawn with makes a software rasteriser finish the frame
    // so far first. A texture written while frames are drawn (a shadow, a text changed mid-frame) moves
    // to an array of its own for good, where its writes touch nothing else; written again while the frame
    // being built or the one before, still being drawn, read it, that array takes other storage.
    if (array->Shared() && array->usedFrame == frame_) {
        ForgetTexture(texture);
        PlaceTexture(texture, false);
        if (!texture.Array())
            return;
    } else if (!array->Shared() && array->usedFrame && array->usedFrame + 1 >= frame_ && array->Renew(frame_ - 1)) {
        texture.UploadAll();
        return;
    }
    texture.UploadChanged();
}

void GlDevice::DropArray(GlTextureArray* array) {
    FlushDraws();
    ForgetArrayBindings(array);
    std::erase_if(arrays_, [array](const std::unique_ptr<GlTextureArray>& a) { return a.get() == array; });
}

void GlDevice::ForgetArrayBindings(const GlTextureArray* array) {
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        if (applied_->arrays[i] == array) {
            applied_->arrays[i] = nullptr;
            applied_->textures[i] = ~0u;
            MarkChanged(StateChange::Textures);
        }
    }
}

} // namespace wf::gfx
