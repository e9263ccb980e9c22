// A texture held in system memory, level by level. The recording device uses it as it is; back ends
// derive from it and upload a level when it is unlocked.
#pragma once

#include "platform/device/ITexture.h"

#include <memory>
#include <vector>

namespace wf::gfx {

class RenderDevice;

class MemoryTexture : public ITexture {
public:
    // `levels` must already be resolved (1..full chain). `owner` is told when the texture dies.
    MemoryTexture(RenderDevice* owner, uint32_t width, uint32_t height, uint32_t levels, Format format);
    ~MemoryTexture() override;

    Format GetFormat() const override { return format_; }
    uint32_t LevelCount() const override { return uint32_t(levels_.size()); }
    uint32_t Width(uint32_t level = 0) const override;
    uint32_t Height(uint32_t level = 0) const override;
    bool LockRect(uint32_t level, LockedRect& out, uint32_t lockFlags = LockFlags::None) override;
    bool UnlockRect(uint32_t level) override;
    bool IsLocked() const override { return lockedLevel_ >= 0; }
    bool GenerateMipSubLevels() override;

    uint32_t Pitch(uint32_t level) const { return FormatPitch(format_, Width(level)); }
    const std::vector<uint8_t>& LevelData(uint32_t level) const { return levels_[level]; }
    // Level contents as top-down A8R8G8B8 (plain formats only; empty otherwise).
    std::vector<uint32_t> DecodeLevel(uint32_t level) const;
    // The same into `out`, which keeps its capacity for the next call.
    void DecodeLevel(uint32_t level, std::vector<uint32_t>& out) const;
    // Bumped on every unlock that may have changed a level, so back ends know when to upload.
    uint64_t Revision() const { return revision_; }
    // The device that made it; null once that device has ended (or for one made without a device).
    RenderDevice* Owner() const { return owner_ ? *owner_ : nullptr; }

    // Number of levels of a full chain down to 1x1.
    static uint32_t FullChainLevels(uint32_t width, uint32_t height);

protected:
    virtual void OnLevelChanged(uint32_t level) {}

private:
    std::shared_ptr<RenderDevice*> owner_; // the device's link
    uint32_t width_, height_;
    Format format_;
    std::vector<std::vector<uint8_t>> levels_;
    int32_t lockedLevel_ = -1;
    bool lockedReadOnly_ = false;
    uint64_t revision_ = 1;
};

} // namespace wf::gfx
