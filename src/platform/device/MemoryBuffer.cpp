#include "platform/device/MemoryBuffer.h"

#include "platform/device/RenderDevice.h"

namespace wf::gfx {

MemoryBuffer::MemoryBuffer(RenderDevice* owner, BufferKind kind, uint32_t bytes)
    : owner_(owner), kind_(kind), data_(bytes, 0) {}

MemoryBuffer::~MemoryBuffer() {
    if (owner_)
        owner_->ForgetResource(this);
}

void* MemoryBuffer::Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) {
    if (locked_ || offset > data_.size())
        return nullptr;
    if (size == 0)
        size = uint32_t(data_.size()) - offset;
    if (size > data_.size() - offset)
        return nullptr;
    locked_ = true;
    return data_.data() + offset;
}

bool MemoryBuffer::Unlock() {
    if (!locked_)
        return false;
    locked_ = false;
    ++revision_;
    return true;
}

} // namespace wf::gfx
