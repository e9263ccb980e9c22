#pragma once
// The small window that stands in the chat window's place while it is folded away; its one button, btn_on,
// unfolds the chat again. The message window's folded form (CUIMessageWnd2) is the same window with
// another answer to the button.
#include "R4Base/ui/CR4UIBase.h"

class CUIChat2 : public CR4UIBase {
public:
    CUIChat2();
    ~CUIChat2() override;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    CR4UIBase* UnfoldButton() const { return m_pBtnOn; }

protected:
    // Bound among the direct children whatever its type.
    CR4UIBase* m_pBtnOn = nullptr;
};
