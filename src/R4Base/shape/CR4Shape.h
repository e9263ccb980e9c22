#pragma once
// A static world object: a collision transform with parts. So far it loads the transform record only
// and has no parts, so it draws nothing.
#include "R4Base/transform/CR4TransformCollision.h"

class CR4Shape : public CR4TransformCollision {
public:
    CR4Shape() = default;
    ~CR4Shape() override = default;

    void Render();
};
