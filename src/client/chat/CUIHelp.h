#pragma once
// The help window: up to three pages of the layout (the children "Page0" to "Page2", any of which may be
// missing) with buttons to turn them (Btn_Left, Btn_Right) and to close the window (Btn_Close). Escape closes
// it, Page Up and Page Down turn the pages. After the third page comes the first; the first has no page
// before it.
#include "R4Base/ui/CR4UIBase.h"

class CR4UIButton;

class CUIHelp : public CR4UIBase {
public:
    CUIHelp();
    ~CUIHelp() override;

    static constexpr int kPages = 3;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    // Acts on presses only; the result is always false.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    CR4UIBase* Page(int i) const { return m_pPages[i]; }
    CR4UIButton* LeftButton() const { return m_pBtnLeft; }
    CR4UIButton* RightButton() const { return m_pBtnRight; }
    CR4UIButton* CloseButton() const { return m_pBtnClose; }

private:
    // To the next page (past the last: the first) or the one before (the first stays).
    void TurnPage(bool forward);

    CR4UIBase* m_pPages[kPages] = {};
    CR4UIButton* m_pBtnLeft = nullptr;
    CR4UIButton* m_pBtnRight = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
};
