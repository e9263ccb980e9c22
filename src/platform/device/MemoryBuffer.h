// A vertex or index buffer held in system memory; back ends draw from its bytes.
#pragma once

#include "platform/device/IBuffer.h"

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

private:
    RenderDevice* owner_;
    BufferKind kind_;
    std::vector<uint8_t> data_;
    bool locked_ = false;
    uint64_t revision_ = 1;
};

} // namespace wf::gfx
