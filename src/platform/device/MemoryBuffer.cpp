/*
 * Keeps the bytes of a vertex or index buffer in one vector and hands out pointers into it between
 * Lock and Unlock. A writing Unlock raises the revision, refreshes the index summaries and then
 * calls OnUnlocked, so an override sees finished state. IndicesWithin relies on those summaries,
 * which describe the contents as of the last writing unlock.
 */
#include "platform/device/MemoryBuffer.h"

#include "platform/device/DeviceTypes.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cstring>

namespace wf::gfx {

MemoryBuffer::MemoryBuffer(RenderDevice* owner, BufferKind kind, uint32_t bytes)
    : owner_(owner ? owner->Link() : nullptr), kind_(kind), data_(bytes, 0) {
    if (kind_ == BufferKind::Index16) {
        // Rounds up so that a partial last block gets a summary too: 300 bytes are 150 indices,
        // hence 3 blocks. Zero is the right starting summary because the data starts zeroed.
        const uint32_t blocks = (bytes / 2 + kBlockIndices - 1) / kBlockIndices;
        blockMin_.assign(blocks, 0);
        blockMax_.assign(blocks, 0);
    }
}

MemoryBuffer::~MemoryBuffer() {
    if (RenderDevice* device = Owner())
        device->ForgetResource(this);
}

void* MemoryBuffer::Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) {
    // Checking the offset first keeps the subtractions below from wrapping.
    if (locked_ || offset > data_.size())
        return nullptr;
    if (size == 0)
        size = uint32_t(data_.size()) - offset;
    if (size > data_.size() - offset)
        return nullptr;
    locked_ = true;
    lockedReadOnly_ = (lockFlags & LockFlags::ReadOnly) != 0;
    lockOffset_ = offset;
    lockSize_ = size;
    return data_.data() + offset;
}

bool MemoryBuffer::Unlock() {
    if (!locked_)
        return false;
    locked_ = false;
    if (lockedReadOnly_ || lockSize_ == 0)
        return true;
    ++revision_;
    if (kind_ == BufferKind::Index16) {
        // Widens the byte range to whole indices, then to whole blocks. Bytes 126 to 129 touch
        // indices 63 and 64, so blocks 0 and 1 are redone.
        const uint32_t first = lockOffset_ / 2, end = (lockOffset_ + lockSize_ + 1) / 2;
        SummariseBlocks(first / kBlockIndices, (end + kBlockIndices - 1) / kBlockIndices);
    }
    OnUnlocked(lockOffset_, lockSize_);
    return true;
}

void MemoryBuffer::SummariseBlocks(uint32_t firstBlock, uint32_t endBlock) {
    const uint32_t indices = uint32_t(data_.size() / 2);
    // With an odd byte count the rounded end can pass the last block.
    endBlock = std::min<uint32_t>(endBlock, uint32_t(blockMin_.size()));
    for (uint32_t b = firstBlock; b < endBlock; ++b) {
        const uint32_t from = b * kBlockIndices, to = std::min(indices, from + kBlockIndices);
        uint16_t lo = 0xFFFF, hi = 0;
        for (uint32_t i = from; i < to; ++i) {
            uint16_t v;
            std::memcpy(&v, data_.data() + size_t(i) * 2, 2);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        blockMin_[b] = lo;
        blockMax_[b] = hi;
    }
}

bool MemoryBuffer::IndicesWithin(uint32_t first, uint32_t count, uint32_t lo, uint32_t hi) const {
    // The sum is taken in 64 bits so that a huge count cannot wrap into range.
    if (kind_ != BufferKind::Index16 || uint64_t(first) + count > data_.size() / 2)
        return false;
    auto single = [&](uint32_t i) {
        uint16_t v;
        std::memcpy(&v, data_.data() + size_t(i) * 2, 2);
        return v >= lo && v < hi;
    };
    uint32_t i = first;
    const uint32_t end = first + count;
    for (; i < end && i % kBlockIndices != 0; ++i)
        if (!single(i))
            return false;
    // For 140 indices from 60, the loops test 60 to 63 singly, blocks 1 and 2 by summary, then 192
    // to 199 singly.
    for (; i + kBlockIndices <= end; i += kBlockIndices) {
        const uint32_t b = i / kBlockIndices;
        if (blockMin_[b] < lo || blockMax_[b] >= hi)
            return false;
    }
    for (; i < end; ++i)
        if (!single(i))
            return false;
    return true;
}

} // namespace wf::gfx
