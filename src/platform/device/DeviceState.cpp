/*
 * Builds the complete state of a new device as a value, without touching any device. Everything
 * starts from the zeroed arrays and member defaults of DeviceState, and only the entries that
 * differ from those, or are worth spelling out, are then written. A state not named here therefore
 * reads as 0, which leaves alpha test, alpha blending, fog and stencil off.
 */
#include "platform/device/DeviceState.h"

namespace wf::gfx {

DeviceState DeviceState::Initial() {
    DeviceState s;
    // The enum value is the array index, so a new state must stay below kRenderStateCount.
    auto rs = [&s](RenderState r, uint32_t v) { s.renderStates[static_cast<uint32_t>(r)] = v; };
    rs(RenderState::ZEnable, ZBuffer::On);
    rs(RenderState::FillMode, Fill::Solid);
    rs(RenderState::ShadeMode, Shade::Gouraud);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::LastPixel, 1);
    // One and Zero yield the source colour alone, so switching blending on before setting factors
    // changes nothing.
    rs(RenderState::SrcBlend, Blend::One);
    rs(RenderState::DestBlend, Blend::Zero);
    rs(RenderState::CullMode, Cull::CCW);
    rs(RenderState::ZFunc, Cmp::LessEqual);
    rs(RenderState::AlphaFunc, Cmp::Always);
    // States are stored as 32-bit integers, so float values go in as their bit pattern; a plain 1
    // would read back as a tiny fraction.
    rs(RenderState::FogStart, FloatBits(0.0f));
    rs(RenderState::FogEnd, FloatBits(1.0f));
    rs(RenderState::FogDensity, FloatBits(1.0f));
    rs(RenderState::StencilFail, StencilOp::Keep);
    rs(RenderState::StencilZFail, StencilOp::Keep);
    rs(RenderState::StencilPass, StencilOp::Keep);
    rs(RenderState::StencilFunc, Cmp::Always);
    rs(RenderState::StencilMask, 0xFFFFFFFFu);
    rs(RenderState::StencilWriteMask, 0xFFFFFFFFu);
    rs(RenderState::TextureFactor, 0xFFFFFFFFu);
    rs(RenderState::Clipping, 1);
    // Lighting is on, yet lightEnabled starts all false, so no light contributes until one is
    // enabled.
    rs(RenderState::Lighting, 1);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::DiffuseMaterialSource, MaterialSource::Color1);
    rs(RenderState::SpecularMaterialSource, MaterialSource::Color2);
    rs(RenderState::AmbientMaterialSource, MaterialSource::Material);
    rs(RenderState::EmissiveMaterialSource, MaterialSource::Material);
    rs(RenderState::PointSize, FloatBits(1.0f));
    rs(RenderState::ColorWriteEnable, 0xF);
    rs(RenderState::BlendOp, BlendOp::Add);

    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        auto& st = s.stages[i];
        auto ts = [&st](TextureStageState t, uint32_t v) { st.states[static_cast<uint32_t>(t)] = v; };
        // Only stage 0 is active at first: it multiplies texture and current colour, and takes its
        // alpha from the texture alone. Stages 1 to 7 are disabled but still get full arguments,
        // so enabling one needs just its operation.
        ts(TextureStageState::ColorOp, i == 0 ? TexOp::Modulate : TexOp::Disable);
        ts(TextureStageState::ColorArg1, TexArg::Texture);
        ts(TextureStageState::ColorArg2, TexArg::Current);
        ts(TextureStageState::AlphaOp, i == 0 ? TexOp::SelectArg1 : TexOp::Disable);
        ts(TextureStageState::AlphaArg1, TexArg::Texture);
        ts(TextureStageState::AlphaArg2, TexArg::Current);
        // Each stage starts with the coordinate set of its own number, so stage 2 reads set 2.
        ts(TextureStageState::TexCoordIndex, i);
        ts(TextureStageState::ColorArg0, TexArg::Current);
        ts(TextureStageState::AlphaArg0, TexArg::Current);
        ts(TextureStageState::ResultArg, TexArg::Current);
        auto ss = [&st](SamplerState t, uint32_t v) { st.samplers[static_cast<uint32_t>(t)] = v; };
        ss(SamplerState::AddressU, TexAddress::Wrap);
        ss(SamplerState::AddressV, TexAddress::Wrap);
        ss(SamplerState::AddressW, TexAddress::Wrap);
        ss(SamplerState::MagFilter, TexFilter::Point);
        ss(SamplerState::MinFilter, TexFilter::Point);
        ss(SamplerState::MipFilter, TexFilter::None);
        ss(SamplerState::MaxAnisotropy, 1);
    }
    // Value initialisation leaves the matrices all zero, which would collapse every vertex to one
    // point.
    for (auto& t : s.transforms)
        t = Matrix4::Identity();
    return s;
}

} // namespace wf::gfx
