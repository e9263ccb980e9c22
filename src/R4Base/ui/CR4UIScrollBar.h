#pragma once
// A track bar and two step buttons (role 0 back, role 1 forward) joined into one scroll position that the
// owner reads from the track bar. No layout tail.
#include "R4Base/ui/CR4UIBase.h"

class CR4UITrackBar;

class CR4UIScrollBar : public CR4UIBase {
public:
    CR4UIScrollBar();

    void Release() override;
    bool Load(File& file) override;
    void SetStyle(std::uint32_t style) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    void SetRangeMax(int maximum);
    void SetCurrentPos(int pos);
    // The scroll position (0 without a track bar).
    int Pos() const;
    void SetLineStep(int step) { m_iLineSize = step; }
    int LineStep() const { return m_iLineSize; }
    CR4UITrackBar* TrackBar() const { return m_pTrackBarRef; }
    CR4UIButton* BackButton() const { return m_pBtnRef[0]; }
    CR4UIButton* ForwardButton() const { return m_pBtnRef[1]; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void BindParts();

    CR4UITrackBar* m_pTrackBarRef = nullptr;
    CR4UIButton* m_pBtnRef[2] = {nullptr, nullptr};
    int m_iLineSize = 1;
};
