// A vertex or index buffer held in system memory; back ends draw from its bytes or keep a copy on the
// hardware that they bring up to date when the buffer is unlocked (OnUnlocked).
#pragma once

#include "platform/device/IBuffer.h"

#include <memory>
#include <vector>

namespace wf::gfx {

class RenderDevice;

class MemoryBuffer : public IBuffer {
public:
    MemoryBuffer(RenderDevice* owner, BufferKind kind, uint32_t bytes);
    ~MemoryBuffer() override;

    BufferKind Kind() const override { return kind_; }
    uint32_t Size() const override { return uint32_t(data_.size()); }
    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags = 0) override;
    bool Unlock() override;
    bool IsLocked() const override { return locked_; }
    const uint8_t* Data() const override { return data_.data(); }
    uint64_t Revision() const { return revision_; }
    // The device that made it; null once that device has ended (or for one made without a device).
    RenderDevice* Owner() const { return owner_ ? *owner_ : nullptr; }

    // Index buffers: whether the `count` indices from `first` all lie in [lo, hi). Answered from the
    // per-block minimum and maximum taken at unlock, reading single indices only where a block is cut.
    bool IndicesWithin(uint32_t first, uint32_t count, uint32_t lo, uint32_t hi) const;

protected:
    // After an unlock that may have changed [offset, offset + size).
    virtual void OnUnlocked(uint32_t offset, uint32_t size) {}

private:
    static constexpr uint32_t kBlockIndices = 64;
    void SummariseBlocks(uint32_t firstBlock, uint32_t endBlock);

    std::shared_ptr<RenderDevice*> owner_; // the device's link
    BufferKind kind_;
    std::vector<uint8_t> data_;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
    uint32_t lockOffset_ = 0, lockSize_ = 0;
    uint64_t revision_ = 1;
    std::vector<uint16_t> blockMin_, blockMax_; // index buffers: per block of kBlockIndices
};

} // namespace wf::gfx
