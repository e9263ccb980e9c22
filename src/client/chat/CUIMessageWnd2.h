#pragma once
// The small window that stands in the message window's place while it is folded away; its one button,
// btn_on, unfolds it again.
#include "client/chat/CUIChat2.h"

class CUIMessageWnd2 : public CUIChat2 {
public:
    CUIMessageWnd2();
    ~CUIMessageWnd2() override;

    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
};
