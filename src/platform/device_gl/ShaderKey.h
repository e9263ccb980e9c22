// The part of the device state that changes the generated fixed-function program. Everything else
// (matrices, light and material values, fog and alpha-test values) is passed as uniforms. The program is
// specialised as far as it pays: the enabled lights with their kinds, the material sources, specular, fog
// and the alpha comparison are written into the code, so a draw pays only for what it has switched on.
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
    bool specular = false;    // lit specular, and the vertex specular added to the colour
    bool localViewer = false; // only with lighting and specular
    uint8_t lightCount = 0;   // enabled lights in slot order; the uniform arrays hold them in this order
    std::array<uint8_t, kMaxLights> lightTypes{}; // LightType values (an unknown kind lights as a point)
    // Diffuse, ambient, specular, emissive: 0 the material, 1 the vertex diffuse, 2 the vertex specular
    // (only when the vertex format has that colour and colour vertex is on).
    std::array<uint8_t, 4> materialSource{};
    uint8_t fogMode = 0;    // Fog::Exp, Exp2, Linear; 0 without fog and for pre-transformed vertices
    bool rangeFog = false;  // only with fog
    uint8_t alphaFunc = 0;  // Cmp::Never .. GreaterEqual with the alpha test on; 0 when every pixel passes
    uint32_t stageCount = 0; // stages up to the first disabled colour operation
    std::array<ShaderStageKey, kMaxTextureStages> stages{};
    bool operator==(const ShaderKey&) const = default;

    static ShaderKey From(const DeviceState& s, uint32_t fvf);
    size_t Hash() const;
    bool UsesTextureTransforms() const;
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& k) const { return k.Hash(); }
};

} // namespace wf::gfx
