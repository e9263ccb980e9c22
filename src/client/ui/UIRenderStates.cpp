/*
 * Switches the device to the states the interface draws with and back again. Save records what the
 * device held, and Restore compares that record with the interface values instead of reading the
 * device again. Drawing between the two calls must therefore leave the eight states as Save set
 * them.
 */
#include "client/ui/UIRenderStates.h"

#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RenderDevice.h"

using namespace wf::gfx;

namespace {
// A second Save before Restore would overwrite the caller's values with the interface's own.
struct Saved {
    uint32_t zEnable, blend, src, dst, fog, mag, min, mip;
} g_saved{};

// Save sets these and Restore assumes the device still holds them, so both must use the same
// constants.
constexpr uint32_t kZ = ZBuffer::Off, kBlend = 1, kSrc = Blend::SrcAlpha, kDst = Blend::InvSrcAlpha, kFog = 0;
constexpr uint32_t kMag = TexFilter::Point, kMin = TexFilter::Point, kMip = TexFilter::None;

void SetIfDiffers(RenderDevice* d, RenderState s, uint32_t have, uint32_t want)
{
    if (have != want)
        d->SetRenderState(s, want);
}
void SetIfDiffers(RenderDevice* d, SamplerState s, uint32_t have, uint32_t want)
{
    if (have != want)
        d->SetSamplerState(0, s, want);
}
} // namespace

void SaveUIRenderStates()
{
    RenderDevice* d = EngineDevice;
    if (!d)
        return;
    g_saved = {d->GetRenderState(RenderState::ZEnable), d->GetRenderState(RenderState::AlphaBlendEnable),
               d->GetRenderState(RenderState::SrcBlend),  d->GetRenderState(RenderState::DestBlend),
               d->GetRenderState(RenderState::FogEnable), d->GetSamplerState(0, SamplerState::MagFilter),
               d->GetSamplerState(0, SamplerState::MinFilter), d->GetSamplerState(0, SamplerState::MipFilter)};
    SetIfDiffers(d, RenderState::ZEnable, g_saved.zEnable, kZ);
    SetIfDiffers(d, RenderState::AlphaBlendEnable, g_saved.blend, kBlend);
    SetIfDiffers(d, RenderState::SrcBlend, g_saved.src, kSrc);
    SetIfDiffers(d, RenderState::DestBlend, g_saved.dst, kDst);
    SetIfDiffers(d, RenderState::FogEnable, g_saved.fog, kFog);
    SetIfDiffers(d, SamplerState::MagFilter, g_saved.mag, kMag);
    SetIfDiffers(d, SamplerState::MinFilter, g_saved.min, kMin);
    SetIfDiffers(d, SamplerState::MipFilter, g_saved.mip, kMip);
}

void RestoreUIRenderStates()
{
    RenderDevice* d = EngineDevice;
    if (!d)
        return;
    // Have and want change places here: if fog was 1, Save wrote 0 and this writes 1 back; if it
    // was already 0, neither call touches it.
    SetIfDiffers(d, RenderState::ZEnable, kZ, g_saved.zEnable);
    SetIfDiffers(d, RenderState::AlphaBlendEnable, kBlend, g_saved.blend);
    SetIfDiffers(d, RenderState::SrcBlend, kSrc, g_saved.src);
    SetIfDiffers(d, RenderState::DestBlend, kDst, g_saved.dst);
    SetIfDiffers(d, RenderState::FogEnable, kFog, g_saved.fog);
    SetIfDiffers(d, SamplerState::MagFilter, kMag, g_saved.mag);
    SetIfDiffers(d, SamplerState::MinFilter, kMin, g_saved.min);
    SetIfDiffers(d, SamplerState::MipFilter, kMip, g_saved.mip);
}
