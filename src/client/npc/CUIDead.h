#pragma once
// The death dialog: revival at the re-spawn point.
#include "R4Base/ui/CR4UIBase.h"

class CUIDead : public CR4UIBase {
public:
    CUIDead();
    ~CUIDead() override;

    void SetVisible(bool show) override;
};
