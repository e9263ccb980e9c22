/*
 * Stores each mip level as its own byte vector, in the texture's own format. Writers reach a level
 * through LockRect and UnlockRect, while GenerateMipSubLevels writes the vectors directly; both
 * raise the revision and call OnLevelChanged so that a derived class can react. Decoding and mip
 * generation go through PixelCodec and therefore work only for the formats it supports.
 */
#include "platform/device/MemoryTexture.h"

#include "platform/device/PixelCodec.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace wf::gfx {

MemoryTexture::MemoryTexture(RenderDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format)
    : owner_(owner ? owner->Link() : nullptr), width_(width), height_(height), format_(format) {
    levels_.resize(levels);
    // Pitch and Height read the size and format members, which the initialiser list has already
    // set.
    for (uint32_t i = 0; i < levels; ++i)
        levels_[i].assign(size_t(Pitch(i)) * FormatRows(format, Height(i)), 0);
}

MemoryTexture::~MemoryTexture() {
    // The shared link outlives the device, so a texture destroyed after its device finds null here
    // and makes no call.
    if (RenderDevice* device = Owner())
        device->ForgetResource(this);
}

uint32_t MemoryTexture::Width(uint32_t level) const {
    // Shifting a 32-bit value by 32 or more is undefined, hence the test. Sides stop at 1, so a
    // 256x64 texture is 2x1 at level 7 and 1x1 at level 8.
    return level < 32 ? std::max(1u, width_ >> level) : 1u;
}

uint32_t MemoryTexture::Height(uint32_t level) const {
    return level < 32 ? std::max(1u, height_ >> level) : 1u;
}

uint32_t MemoryTexture::FullChainLevels(uint32_t width, uint32_t height) {
    uint32_t n = 1;
    // Runs until both sides shift to zero: 256x64 gives 9 levels, set by the longer side.
    while ((width >> n) > 0 || (height >> n) > 0)
        ++n;
    return n;
}

bool MemoryTexture::LockRect(uint32_t level, LockedRect& out, uint32_t lockFlags) {
    // One lockedLevel_ serves the whole texture, so a second level cannot be locked while another
    // is.
    if (level >= levels_.size() || lockedLevel_ >= 0)
        return false;
    lockedLevel_ = int32_t(level);
    lockedReadOnly_ = (lockFlags & LockFlags::ReadOnly) != 0;
    out.pitch = Pitch(level);
    out.bits = levels_[level].data();
    return true;
}

bool MemoryTexture::UnlockRect(uint32_t level) {
    if (lockedLevel_ < 0 || uint32_t(lockedLevel_) != level)
        return false;
    lockedLevel_ = -1;
    if (!lockedReadOnly_) {
        ++revision_;
        OnLevelChanged(level);
    }
    return true;
}

std::vector<uint32_t> MemoryTexture::DecodeLevel(uint32_t level) const {
    std::vector<uint32_t> out;
    DecodeLevel(level, out);
    return out;
}

void MemoryTexture::DecodeLevel(uint32_t level, std::vector<uint32_t>& out) const {
    out.clear();
    if (level >= levels_.size() || !PixelCodec::Supports(format_))
        return;
    const uint32_t w = Width(level), h = Height(level), pitch = Pitch(level);
    out.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        PixelCodec::DecodeRow(format_, levels_[level].data() + size_t(y) * pitch, w, out.data() + size_t(y) * w);
}

bool MemoryTexture::GenerateMipSubLevels() {
    if (!PixelCodec::Supports(format_) || lockedLevel_ >= 0)
        return false;
    const uint32_t unit = FormatUnitBytes(format_);
    // The order matters: each level is filtered from the one just written above it, not from level
    // 0.
    for (uint32_t level = 1; level < levels_.size(); ++level) {
        const std::vector<uint32_t> src = DecodeLevel(level - 1);
        const uint32_t sw = Width(level - 1), sh = Height(level - 1);
        const uint32_t w = Width(level), h = Height(level), pitch = Pitch(level);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                // Box filter over the 2x2 (or 2x1 / 1x2 at a side of 1) source texels.
                uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
                for (uint32_t dy = 0; dy < 2; ++dy)
                    for (uint32_t dx = 0; dx < 2; ++dx) {
                        // At a side of 1 the clamp reads the same texel twice. It is also counted
                        // twice, so the average stays right.
                        const uint32_t sx = std::min(sw - 1, x * 2 + dx), sy = std::min(sh - 1, y * 2 + dy);
                        const uint32_t p = src[size_t(sy) * sw + sx];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += (p >> (c * 8)) & 0xFF;
                        ++n;
                    }
                uint32_t v = 0;
                // Adding n / 2 rounds to nearest: a channel sum of 10 over 4 samples gives 3, not
                // 2.
                for (int c = 0; c < 4; ++c)
                    v |= ((sum[c] + n / 2) / n) << (c * 8);
                PixelCodec::Encode(format_, v, levels_[level].data() + size_t(y) * pitch + size_t(x) * unit);
            }
        }
        ++revision_;
        OnLevelChanged(level);
    }
    return true;
}

} // namespace wf::gfx
