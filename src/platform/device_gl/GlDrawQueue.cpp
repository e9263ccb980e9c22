/*
 * Collects draws that share one source, then hands them to GL in as few calls as it can. The Add
 * methods fill parallel arrays at the same index, and either Send or SendQuadRuns issues the draws
 * and empties the queue. SendQuadRuns needs QuadFans to hold and the output of QuadIndices to be
 * in the bound index buffer first.
 */
#include "platform/device_gl/GlDrawQueue.h"

namespace wf::gfx {

void GlDrawQueue::Start(const GlDrawSource& source, const GlDrawData& data) {
    // Only the first draw's source is kept, so later draws must match it. The count is left for
    // the Add methods to raise once their own arrays are filled.
    if (count_ == 0)
        source_ = source;
    data_[count_] = data;
}

void GlDrawQueue::AddArrays(const GlDrawSource& source, const GlDrawData& data, GLint first, GLsizei count) {
    Start(source, data);
    firsts_[count_] = first;
    counts_[count_] = count;
    ++count_;
}

void GlDrawQueue::AddElements(const GlDrawSource& source, const GlDrawData& data, GLsizei count,
                              uintptr_t byteOffset, GLint baseVertex) {
    Start(source, data);
    counts_[count_] = count;
    offsets_[count_] = reinterpret_cast<const void*>(byteOffset);
    bases_[count_] = baseVertex;
    ++count_;
}

// Tells whether each draw begins where the one before ended, so that one call can cover them all.
// With 16-bit indices, a draw of 6 at byte 0 must be followed by one at byte 12.
bool GlDrawQueue::Contiguous() const {
    for (uint32_t i = 1; i < count_; ++i) {
        if (!source_.indexed) {
            if (firsts_[i] != firsts_[i - 1] + counts_[i - 1])
                return false;
            continue;
        }
        // The offsets are byte positions in the bound index buffer carried as pointers; compare them as numbers.
        const auto previousEnd = reinterpret_cast<uintptr_t>(offsets_[i - 1]) + 2 * uintptr_t(counts_[i - 1]);
        if (bases_[i] != bases_[0] || reinterpret_cast<uintptr_t>(offsets_[i]) != previousEnd)
            return false;
    }
    return true;
}

bool GlDrawQueue::QuadFans() const {
    if (count_ < 2 || !baseInstances_ || !source_.vertexBuffer || source_.indexed || source_.mode != GL_TRIANGLE_FAN)
        return false;
    // A first vertex of at most 65532 keeps the fan's last one, first + 3, within a 16-bit index.
    for (uint32_t i = 0; i < count_; ++i)
        if (counts_[i] != 4 || firsts_[i] < 0 || firsts_[i] > 65535 - 3)
            return false;
    return true;
}

void GlDrawQueue::QuadIndices(uint16_t* out) const {
    for (uint32_t i = 0; i < count_; ++i, out += 6) {
        const auto f = uint16_t(firsts_[i]);
        // The fan's triangles (0 1 2) and (0 2 3), with the same last vertex as GL takes for each.
        out[0] = f;
        out[1] = uint16_t(f + 1);
        out[2] = uint16_t(f + 2);
        out[3] = f;
        out[4] = uint16_t(f + 2);
        out[5] = uint16_t(f + 3);
    }
}

// Merges neighbouring quads with equal data into one draw, whose base instance is the run's first
// record. For data A A B it draws 12 indices with base 0, then a plain fan with base 2. Each quad
// takes six 2-byte indices, hence 12 * i.
uint32_t GlDrawQueue::SendQuadRuns(uintptr_t indexOffset) {
    uint32_t draws = 0;
    for (uint32_t i = 0; i < count_;) {
        uint32_t end = i + 1;
        while (end < count_ && data_[end] == data_[i])
            ++end;
        if (end - i == 1)
            glDrawArraysInstancedBaseInstance(GL_TRIANGLE_FAN, firsts_[i], 4, 1, i);
        else
            glDrawElementsInstancedBaseVertexBaseInstance(GL_TRIANGLES, GLsizei(6 * (end - i)), GL_UNSIGNED_SHORT,
                                                          reinterpret_cast<const void*>(indexOffset + 12 * i), 1, 0,
                                                          i);
        ++draws;
        i = end;
    }
    count_ = 0;
    return draws;
}

// Returns the number of draws sent, counting each part of a multi-draw. The base reaches GL only
// for a single draw with base instances.
uint32_t GlDrawQueue::Send(uint32_t base) {
    if (count_ == 0)
        return 0;
    const GLenum mode = source_.mode;
    if (count_ > 1 && source_.joined) {
        // The vertices say which record they read: GL's own draw index must stay 0.
        const uint32_t draws = Contiguous() ? 1 : count_;
        GLsizei total = 0;
        for (uint32_t i = 0; i < count_; ++i)
            total += counts_[i];
        for (uint32_t i = 0; i < draws; ++i) {
            // A joined run starts at the first draw's position and takes the summed count.
            const GLsizei n = draws == 1 ? total : counts_[i];
            if (source_.indexed)
                glDrawElementsBaseVertex(mode, n, GL_UNSIGNED_SHORT, offsets_[i], bases_[i]);
            else
                glDrawArrays(mode, firsts_[i], n);
        }
        count_ = 0;
        return draws;
    }
    const uint32_t draws = count_;
    if (count_ == 1 && baseInstances_) {
        if (source_.indexed)
            glDrawElementsInstancedBaseVertexBaseInstance(mode, counts_[0], GL_UNSIGNED_SHORT, offsets_[0], 1,
                                                          bases_[0], base);
        else
            glDrawArraysInstancedBaseInstance(mode, firsts_[0], counts_[0], 1, base);
    } else if (!source_.indexed) {
        if (count_ == 1)
            glDrawArrays(mode, firsts_[0], counts_[0]);
        else
            glMultiDrawArrays(mode, firsts_, counts_, GLsizei(count_));
    } else if (count_ == 1) {
        glDrawElementsBaseVertex(mode, counts_[0], GL_UNSIGNED_SHORT, offsets_[0], bases_[0]);
    } else {
        glMultiDrawElementsBaseVertex(mode, counts_, GL_UNSIGNED_SHORT, offsets_, GLsizei(count_), bases_);
    }
    count_ = 0;
    return draws;
}

} // namespace wf::gfx
