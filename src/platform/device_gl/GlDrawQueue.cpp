#include "platform/device_gl/GlDrawQueue.h"

namespace wf::gfx {

void GlDrawQueue::Start(const GlDrawSource& source, const GlDrawData& data) {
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

bool GlDrawQueue::Contiguous() const {
    for (uint32_t i = 1; i < count_; ++i) {
        if (source_.indexed ? bases_[i] != bases_[0] || static_cast<const char*>(offsets_[i]) !=
                                                             static_cast<const char*>(offsets_[i - 1]) + 2 * counts_[i - 1]
                            : firsts_[i] != firsts_[i - 1] + counts_[i - 1])
            return false;
    }
    return true;
}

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
