#pragma once
// The quest page of the character information window: what it shows is whatever its layout holds.
#include "R4Base/ui/CR4UIBase.h"

class CUIQuest : public CR4UIBase {
public:
    CUIQuest();
    ~CUIQuest() override;

    bool Load(File& file) override;
};
