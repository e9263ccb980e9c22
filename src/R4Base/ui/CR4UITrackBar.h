#pragma once
// A background image (role 0) and a thumb image (role 1); the user drags the thumb or clicks beside it
// to step by a page. Vertical when the style equals 0x20000 exactly. No layout tail.
#include "R4Base/ui/CR4UIImage.h"

class CR4UITrackBar : public CR4UIBase {
public:
    CR4UITrackBar();

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    void SetCurrentPos(int pos);
    void UpdateThumbPos();
    void MoveThumbBy(int delta);
    void SetRange(int minimum, int maximum)
    {
        m_iMinPos = minimum;
        m_iMaxPos = maximum;
    }
    void SetPageStep(int step) { m_iPageSize = step; }
    // Sets the position without the equality test or the thumb update (range changes of the scroll bar).
    void SetPosRaw(int pos) { m_iCurPos = pos; }

    int Max() const { return m_iMaxPos; }
    int Min() const { return m_iMinPos; }
    int Pos() const { return m_iCurPos; }
    int PageStep() const { return m_iPageSize; }
    CR4UIImage* Background() const { return m_pBkGndImageRef; }
    CR4UIImage* Thumb() const { return m_pThumbImageRef; }
    bool IsVertical() const { return m_dwStyle == UISTYLE_TRACKBAR_VERTICAL; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void BindParts();

    CR4UIImage* m_pBkGndImageRef = nullptr;
    CR4UIImage* m_pThumbImageRef = nullptr;
    int m_iMaxPos = 10;
    int m_iMinPos = 0;
    int m_iCurPos = 0;
    int m_iPageSize = 2;
};
