#pragma once
// The render vertices meshes hand to the device: position, normal and one (32 bytes) or two (40
// bytes) texture-coordinate sets, and their vertex-format codes.
#include "R4Base/math/__Vector3.h"

#include <cstdint>

struct __VertexT1 {
    __Vector3 v;
    __Vector3 n;
    float tu, tv;
};
static_assert(sizeof(__VertexT1) == 32);

struct __VertexT2 {
    __Vector3 v;
    __Vector3 n;
    float tu, tv;
    float tu2, tv2;
};
static_assert(sizeof(__VertexT2) == 40);

// Position, normal, one or two texture-coordinate sets.
constexpr std::uint32_t FVF_VERTEX_T1 = 0x002 | 0x010 | 0x100;
constexpr std::uint32_t FVF_VERTEX_T2 = 0x002 | 0x010 | 0x200;
