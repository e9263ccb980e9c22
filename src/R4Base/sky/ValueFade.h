#pragma once
// The timed fade both sky fades are made of: a value moving from a start to a target over a number of
// seconds, advanced in steps of at least 0.1 s of frame time. The colour fade interpolates each of the
// four 8-bit channels of an A8R8G8B8 value, the float fade linearly.
#include "R4Base/base/CR4Base.h"

#include <cstdint>

template <typename T, T (*Interpolate)(T start, T target, float progress)>
class ValueFade : public CR4Base {
public:
    explicit ValueFade(T initial) : m_Current(initial), m_Start(initial), m_Target(initial) {}

    T Current() const { return m_Current; }
    T Start() const { return m_Start; }
    T Target() const { return m_Target; }
    float Progress() const { return m_fProgress; }
    bool Running() const { return m_fRate != 0.0f; }

    // A target equal to the current value or a length of 0 or less sets the value at once; otherwise the
    // fade starts from the current value. Gives the current value.
    T Change(T target, float seconds)
    {
        if (target == m_Current || !(seconds > 0.0f)) {
            Set(target);
            return m_Current;
        }
        m_Start = m_Current;
        m_Target = target;
        m_fProgress = 0.0f;
        m_fRate = 1.0f / seconds;
        return m_Current;
    }
    // Jumps within the running fade: 1 ends it at its target, values outside 0..1 change nothing, others
    // take effect at the next tick.
    void SetProgress(float p)
    {
        if (!(p >= 0.0f && p <= 1.0f))
            return;
        if (p == 1.0f) {
            Set(m_Target);
            return;
        }
        m_fProgress = p;
        m_fAccum = 0.0f;
    }
    void Tick(float frameTime)
    {
        if (m_fRate == 0.0f)
            return;
        m_fAccum += frameTime;
        if (m_fAccum > 0.1f) {
            m_fProgress += m_fRate * m_fAccum;
            m_fAccum = 0.0f;
        }
        if (m_fProgress > 1.0f) {
            Set(m_Target);
            return;
        }
        m_Current = Interpolate(m_Start, m_Target, m_fProgress);
    }
    // The value at once, no fade running.
    void Set(T value)
    {
        m_Current = m_Start = m_Target = value;
        m_fProgress = 0.0f;
        m_fRate = 0.0f;
    }

private:
    T m_Current, m_Start, m_Target;
    float m_fProgress = 0.0f;
    float m_fRate = 0.0f; // 1 / fade seconds; 0: no fade running
    float m_fAccum = 0.0f;
};

namespace skyfade {
std::uint32_t InterpolateColor(std::uint32_t start, std::uint32_t target, float progress);
inline float InterpolateFloat(float start, float target, float progress) { return start + (target - start) * progress; }
} // namespace skyfade
