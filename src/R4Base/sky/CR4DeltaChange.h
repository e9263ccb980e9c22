#pragma once
// A timed fade of one float (the sizes of the sun's parts). A fresh fade holds 0.
#include "R4Base/sky/ValueFade.h"

class CR4DeltaChange : public ValueFade<float, skyfade::InterpolateFloat> {
public:
    CR4DeltaChange() : ValueFade(0.0f) {}
    void ChangeDelta(float target, float seconds) { Change(target, seconds); }
};
