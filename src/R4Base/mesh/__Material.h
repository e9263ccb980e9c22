#pragma once
// The engine's 92-byte material record, the same in memory and in the files of shape parts, body parts,
// plugs and effect meshes: the device material (diffuse, ambient, specular and emissive colours, power),
// then the texture-stage colour operation and its two arguments, the render flag bits and the two blend
// factors. All numbers are the device's own values (TexOp, TexArg, Blend).
#include "platform/device/DeviceTypes.h"

#include <cstdint>
#include <type_traits>

// Render flag bits of a material.
enum : std::uint32_t {
    MTL_ALPHABLEND = 0x01,
    MTL_NOFOG = 0x02,
    MTL_TWOSIDED = 0x04,
    MTL_BILLBOARD = 0x08, // shape parts only
    MTL_SWAY = 0x20,      // shape parts only
};

struct __Material : wf::gfx::Material {
    std::uint32_t dwColorOp;
    std::uint32_t dwColorArg1;
    std::uint32_t dwColorArg2;
    std::uint32_t nRenderFlags;
    std::uint32_t dwSrcBlend;
    std::uint32_t dwDestBlend;

    // White diffuse, half-grey ambient, texture modulated by the diffuse colour, no flags, ordinary
    // alpha blending.
    __Material() { Init(); }
    void Init()
    {
        diffuse = {1, 1, 1, 1};
        ambient = {0.5f, 0.5f, 0.5f, 1};
        specular = {};
        emissive = {};
        power = 0;
        dwColorOp = wf::gfx::TexOp::Modulate;
        dwColorArg1 = wf::gfx::TexArg::Diffuse;
        dwColorArg2 = wf::gfx::TexArg::Texture;
        nRenderFlags = 0;
        dwSrcBlend = wf::gfx::Blend::SrcAlpha;
        dwDestBlend = wf::gfx::Blend::InvSrcAlpha;
    }
};
static_assert(sizeof(__Material) == 92);
static_assert(std::is_trivially_copyable_v<__Material>);
