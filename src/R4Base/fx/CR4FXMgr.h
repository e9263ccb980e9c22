#pragma once
// The effect manager. Effects are started only through it; the effect subsystem fills in the bundles.
// Until then it keeps no effects.
#include "R4Base/base/CR4Base.h"

class CR4FXMgr : public CR4Base {
public:
    CR4FXMgr() = default;
    ~CR4FXMgr() override = default;
};

extern CR4FXMgr* FXManager;
