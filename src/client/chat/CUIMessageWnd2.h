#pragma once
// The small window that stands in the message window's place while it is folded away; its one button
// unfolds it again.
#include "R4Base/ui/CR4UIBase.h"

class CUIMessageWnd2 : public CR4UIBase {
public:
    CUIMessageWnd2();
    ~CUIMessageWnd2() override;
};
