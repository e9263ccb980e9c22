#pragma once
// The render vertices meshes hand to the device: position, normal and one (32 bytes) or two (40
// bytes) texture-coordinate sets; the effect vertex with a colour in place of the normal (24 bytes);
// and their vertex-format codes.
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

// The effect vertex: position, ARGB colour (effects write their fade into it), one texture set.
struct __VertexXyzColorT1 {
    __Vector3 v;
    std::uint32_t color;
    float tu, tv;
};
static_assert(sizeof(__VertexXyzColorT1) == 24);

constexpr std::uint32_t FVF_XYZCOLORT1 = 0x002 | 0x040 | 0x100; // 322
