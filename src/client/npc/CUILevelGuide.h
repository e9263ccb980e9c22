#pragma once
// The level guide: what to do at each level, page by page.
#include "R4Base/ui/CR4UIBase.h"

class CUILevelGuide : public CR4UIBase {
public:
    CUILevelGuide();
    ~CUILevelGuide() override;
};
