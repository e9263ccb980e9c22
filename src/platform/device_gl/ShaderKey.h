// The part of the device state that changes the generated fixed-function program. Everything else
// (matrices, light and material values, fog and alpha-test values) is passed as uniforms.
#pragma once

#include "platform/device/DeviceState.h"

#include <array>
#include <cstdint>
#include <functional>

namespace wf::gfx {

struct ShaderStageKey {
    uint32_t colorOp = 0, colorArg0 = 0, colorArg1 = 0, colorArg2 = 0;
    uint32_t alphaOp = 0, alphaArg0 = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint32_t resultArg = 0;
    uint32_t texCoordSet = 0;
    uint32_t transformFlags = 0;
    bool operator==(const ShaderStageKey&) const = default;
};

struct ShaderKey {
    uint32_t fvf = 0;
    bool lighting = false;
    bool flatShade = false;
    uint32_t stageCount = 0; // stages up to the first disabled colour operation
    std::array<ShaderStageKey, kMaxTextureStages> stages{};
    bool operator==(const ShaderKey&) const = default;

    static ShaderKey From(const DeviceState& s, uint32_t fvf);
    size_t Hash() const;
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& k) const { return k.Hash(); }
};

} // namespace wf::gfx
