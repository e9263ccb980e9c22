#pragma once
// The small window that stands in the chat window's place while it is folded away; its one button unfolds
// the chat again.
#include "R4Base/ui/CR4UIBase.h"

class CUIChat2 : public CR4UIBase {
public:
    CUIChat2();
    ~CUIChat2() override;
};
