#pragma once
// A 4x4 matrix, row-major, for row vectors multiplied on the left (p · M) with the translation in
// the fourth row: m[r][c], stored m00, m01, ... m33. The memory layout is the one the render device
// takes as it is. A plain record: nothing is initialised unless the caller does it.
#include "R4Base/math/__Vector3.h"

struct __Matrix44 {
    float m[4][4];

    static __Matrix44 Identity()
    {
        return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    }
    bool operator==(const __Matrix44&) const = default;

    __Vector3 Position() const { return {m[3][0], m[3][1], m[3][2]}; }
    void SetPosition(const __Vector3& p) { m[3][0] = p.x; m[3][1] = p.y; m[3][2] = p.z; }
};
