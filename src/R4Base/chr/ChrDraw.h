#pragma once
// Device steps the body parts and the plugs share: the material's render flags around a draw, the
// texture stages of a part or plug, and the additive highlight pass.
#include "R4Base/mesh/__Material.h"
#include "R4Base/math/__Matrix44.h"
#include "platform/device/RenderDevice.h"

#include <cstdint>

namespace chrdraw {

wf::gfx::Matrix4 ToDevice(const __Matrix44& m);

// What the device keeps textures apart by (size, levels, format) for the two stages of a part: parts of
// one kind are drawn from the same textures' storage, so many models' parts of a kind go out together.
struct TextureKind {
    std::uint32_t width[2] = {}, height[2] = {}, levels[2] = {};
    wf::gfx::Format format[2] = {};
    bool operator==(const TextureKind&) const = default;
};
TextureKind KindOf(const wf::gfx::ITexture* stage0, const wf::gfx::ITexture* stage1);

// The material's flags switch alpha blending on (with its blend factors), fog off and culling off for
// one draw; Restore puts back exactly what Apply changed.
class MaterialFlags {
public:
    void Apply(wf::gfx::RenderDevice& device, const __Material& material);
    void Restore(wf::gfx::RenderDevice& device) const;

private:
    std::uint32_t m_dwFlags = 0;
    bool m_bAlphaWasOff = false;
    bool m_bFogWasOn = false;
    std::uint32_t m_dwCull = wf::gfx::Cull::None;
};

// The states of the highlight pass: additive, no depth writes, no lighting or fog, the texture (when
// given) modulated by the highlight colour scaled by min(1, strength), or the colour alone.
class HighlightPass {
public:
    HighlightPass(wf::gfx::RenderDevice& device, float strength, std::uint32_t colour, wf::gfx::ITexture* texture);
    ~HighlightPass();
    HighlightPass(const HighlightPass&) = delete;
    HighlightPass& operator=(const HighlightPass&) = delete;

private:
    wf::gfx::RenderDevice& m_Device;
    std::uint32_t m_dwAlphaBlend, m_dwSrcBlend, m_dwDestBlend, m_dwZWrite, m_dwLighting, m_dwFog, m_dwTFactor;
    std::uint32_t m_dwColorOp0, m_dwColorArg10, m_dwColorArg20, m_dwAlphaOp0, m_dwAlphaArg10, m_dwColorOp1;
};

// The highlight pass is drawn when the strength is above this.
constexpr float HighlightThreshold = 0.01f;

} // namespace chrdraw
