#pragma once
// The shape manager the outdoor world owns: it reports its loading progress on the loading screen.
#include "R4Base/shape/CR4ShapeMgr.h"

class CR4ClientShapeMgr : public CR4ShapeMgr {
public:
    // "Loading Objects... {} %" with (shape × 100 + 100) / count; nothing without a loading screen.
    void OnLoadProgress(int shape, int count) override;
};
