#pragma once
// A push button (style 0x10000) or check button (0x20000) drawn with up to four state images (image
// children by role index: 0 normal, 1 down, 2 on, 3 disabled). Tail: click rectangle (4 x int32), 'on'
// and 'click' sound names (int32 length <= 260 + bytes each).
#include "R4Base/ui/CR4UIBase.h"

#include <array>

class CR4UIButton : public CR4UIBase {
public:
    enum { BTN_IMAGE_NORMAL = 0, BTN_IMAGE_DOWN = 1, BTN_IMAGE_ON = 2, BTN_IMAGE_DISABLE = 3, BTN_IMAGE_COUNT = 4 };

    CR4UIButton();
    ~CR4UIButton() override;

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    bool MoveBy(int dx, int dy) override;
    void Render() override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    const UIRect& ClickRect() const { return m_rcClick; }
    void SetClickRect(const UIRect& r) { m_rcClick = r; }
    CR4UIImage* StateImage(int role) const { return m_ImageRef[std::size_t(role)]; }
    CR4SndObj* OnSound() const { return m_pSnd_On; }
    CR4SndObj* ClickSound() const { return m_pSnd_Click; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    void BindStateImages();
    bool IsPush() const { return (m_dwStyle & UISTYLE_BTN_NORMAL) != 0; }
    bool IsCheck() const { return !IsPush() && (m_dwStyle & UISTYLE_BTN_CHECK) != 0; }
    // The state change of the cursor leaving the click rectangle or the region while held.
    void CancelPending();

    std::array<CR4UIImage*, BTN_IMAGE_COUNT> m_ImageRef{};
    UIRect m_rcClick;
    CR4SndObj* m_pSnd_On = nullptr;
    CR4SndObj* m_pSnd_Click = nullptr;
};
