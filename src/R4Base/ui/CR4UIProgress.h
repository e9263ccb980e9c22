#pragma once
// A background image (role 0) and a bar image (role 1) cut to (value - min) / (max - min) in one of four
// directions; the value can run toward a target at a speed after a delay. No layout tail.
#include "R4Base/ui/CR4UIImage.h"

class CR4UIProgress : public CR4UIBase {
public:
    CR4UIProgress();

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    void SetStyle(std::uint32_t style) override;
    void Tick() override;
    void Render() override;

    void SetValue(int value, float delay = 0.0f, float speed = 0.0f);
    void UpdateBar();
    void SetRange(int minimum, int maximum)
    {
        m_iMin = minimum;
        m_iMax = maximum;
    }

    int Max() const { return m_iMax; }
    int Min() const { return m_iMin; }
    float Value() const { return m_fCurValue; }
    int Target() const { return m_iValueToReach; }
    float Speed() const { return m_fChangeSpeedPerSec; }
    float Delay() const { return m_fTimeToDelay; }
    CR4UIImage* Background() const { return m_pBkGndImgRef; }
    CR4UIImage* Bar() const { return m_pFrGndImgRef; }
    const UIFRect& FullUV() const { return m_frcFrGndImgUV; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void BindParts();

    CR4UIImage* m_pBkGndImgRef = nullptr;
    CR4UIImage* m_pFrGndImgRef = nullptr;
    UIFRect m_frcFrGndImgUV;
    int m_iMax = 0;
    int m_iMin = 0;
    float m_fCurValue = 0.0f;
    float m_fChangeSpeedPerSec = 0.0f;
    int m_iValueToReach = 0;
    float m_fTimeToDelay = 0.0f;
};
