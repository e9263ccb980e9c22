// The whole settable state of a render device: what a state save captures and a restore puts back.
#pragma once

#include "platform/device/DeviceTypes.h"

namespace wf::gfx {

class ITexture;
class IBuffer;

struct TextureStage {
    std::array<uint32_t, kTextureStageStateCount> states{};
    std::array<uint32_t, kSamplerStateCount> samplers{};
    ITexture* texture = nullptr; // not owned
};

struct DeviceState {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<TextureStage, kMaxTextureStages> stages{};
    std::array<Matrix4, kTransformCount> transforms{};
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightEnabled{};
    Material material;
    Viewport viewport;
    uint32_t fvf = 0;
    IBuffer* stream = nullptr;  // vertex buffer of stream 0, not owned
    uint32_t streamOffset = 0;  // bytes
    uint32_t streamStride = 0;  // bytes
    IBuffer* indices = nullptr; // 16-bit index buffer, not owned

    uint32_t Get(RenderState s) const { return renderStates[static_cast<uint32_t>(s)]; }
    uint32_t Get(uint32_t stage, TextureStageState s) const { return stages[stage].states[static_cast<uint32_t>(s)]; }
    uint32_t Get(uint32_t stage, SamplerState s) const { return stages[stage].samplers[static_cast<uint32_t>(s)]; }
    const Matrix4& Get(TransformType t) const { return transforms[static_cast<uint32_t>(t)]; }

    // The state a freshly created device starts with (the fixed-function defaults the engine assumes
    // before it sets its own).
    static DeviceState Initial();
};

} // namespace wf::gfx
