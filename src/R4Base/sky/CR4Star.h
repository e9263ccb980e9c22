#pragma once
// Up to 200 star points around the eye, of which the first `visible count` are drawn; the count steps
// one star at a time toward a target.
#include "R4Base/base/CR4Base.h"
#include "R4Base/sky/SkyVertices.h"

#include <array>

class CR4Star : public CR4Base {
public:
    static constexpr int MaxStars = 200;

    CR4Star() = default;
    ~CR4Star() override = default;

    // Name cleared; visible and target count 0, not stepping.
    void Release() override;
    // Places the 200 points on a shell around the eye; later points are dimmer.
    void Place();
    // The count at once, no stepping.
    void SetCount(int count);
    // Steps one star every `secondsPerStar` toward the target (0 to 200).
    void StepToward(int target, float secondsPerStar);
    // Moves the count by the steps due; the step clock is shared by every star object of the process.
    void Tick(float frameTime);
    void Render() const;

    int VisibleCount() const { return m_iVisible; }
    int TargetCount() const { return m_iTarget; }
    float SecondsPerStar() const { return m_fSecondsPerStar; }
    const std::array<__VertexSkyColor, MaxStars>& Points() const { return m_Points; }
    // The shared step clock; tests start it afresh.
    static void ResetClock();

private:
    int m_iVisible = 0;
    int m_iTarget = 0;
    float m_fSecondsPerStar = 0.0f;
    int m_iDirection = 1; // 1 up, 0 down
    std::array<__VertexSkyColor, MaxStars> m_Points{};
};
