#pragma once
// Queues one effect draw from memory on the frame's alpha-primitive list (drawn after the scene, far to
// near). Nothing is queued when the frame's records are used up.
#include "R4Base/math/__Matrix44.h"
#include "platform/device/DeviceTypes.h"

#include <cstdint>

namespace wf::gfx {
class ITexture;
}

struct FXAlphaDraw {
    float sortKey = 0.0f; // larger is drawn first
    std::uint32_t srcBlend = 0;
    std::uint32_t destBlend = 0;
    std::uint32_t renderFlags = 0;
    wf::gfx::ITexture* texture = nullptr;
    std::uint32_t fvf = 0;
    wf::gfx::PrimitiveType type = wf::gfx::PrimitiveType::TriangleList;
    int primitiveCount = 0;
    std::uint32_t stride = 0;
    const void* vertices = nullptr;
    std::uint32_t vertexCount = 0;
    const std::uint16_t* indices = nullptr; // null: not indexed
    const __Matrix44* world = nullptr;      // null: identity
};

// False when the frame's records are used up.
bool QueueAlphaDraw(const FXAlphaDraw& draw);
