#pragma once
// A timed fade of one A8R8G8B8 colour: each channel moves from the start to the target by the fade's
// progress. A fresh fade holds opaque white.
#include "R4Base/sky/ValueFade.h"

class CR4ColorChange : public ValueFade<std::uint32_t, skyfade::InterpolateColor> {
public:
    CR4ColorChange() : ValueFade(0xFFFFFFFFu) {}
    std::uint32_t ChangeColor(std::uint32_t target, float seconds) { return Change(target, seconds); }
};
