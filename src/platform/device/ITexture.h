// A lockable texture of the render device. Textures keep a system-memory copy of every level (what the
// engine calls the managed pool), so they survive a device reset and can be read back.
#pragma once

#include "platform/device/DeviceTypes.h"

namespace wf::gfx {

struct LockedRect {
    uint32_t pitch = 0;     // bytes from one row (block formats: one row of 4x4 blocks) to the next
    uint8_t* bits = nullptr;
};

class ITexture {
public:
    virtual ~ITexture() = default;

    virtual Format GetFormat() const = 0;
    virtual uint32_t LevelCount() const = 0;
    virtual uint32_t Width(uint32_t level = 0) const = 0;
    virtual uint32_t Height(uint32_t level = 0) const = 0;

    // Locks one whole level. A level can be locked once at a time; a locked texture must not be drawn
    // with. False for a bad level or a level already locked.
    virtual bool LockRect(uint32_t level, LockedRect& out, uint32_t lockFlags = LockFlags::None) = 0;
    virtual bool UnlockRect(uint32_t level) = 0;
    virtual bool IsLocked() const = 0;

    // Refills every level below 0 from level 0 with a box filter. Block-compressed textures are left as
    // they are (false).
    virtual bool GenerateMipSubLevels() = 0;
};

} // namespace wf::gfx
