/*
 * Reduces the device state and a vertex format to the fields that select a program, and hashes the
 * result for lookup. From starts with a default key and fills in only what has an effect, leaving
 * the rest at its defaults. States that differ only in ignored settings therefore give equal keys
 * and can share one program. The generator relies on the combinations From rules out, so a new
 * field needs its limits set here, its place in Hash and its use in the generator.
 */
#include "platform/device_gl/ShaderKey.h"

namespace wf::gfx {

ShaderKey ShaderKey::From(const DeviceState& s, uint32_t fvf) {
    ShaderKey k;
    k.fvf = fvf;
    const FvfLayout l = DecodeFvf(fvf);
    k.lighting = s.Get(RenderState::Lighting) != 0 && !l.pretransformed;
    k.flatShade = s.Get(RenderState::ShadeMode) == Shade::Flat;
    k.specular = s.Get(RenderState::SpecularEnable) != 0;
    if (k.lighting) {
        // The viewer setting only affects lit highlights, so without specular it is dropped rather
        // than splitting equal programs.
        k.localViewer = k.specular && s.Get(RenderState::LocalViewer) != 0;
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            const auto type = static_cast<uint32_t>(s.lights[i].type);
            // Lights are packed without gaps: with slots 0 and 5 enabled the key holds two
            // entries, 0 and 1. Values uploaded to the light arrays must skip the same lights,
            // including enabled ones of type 0.
            if (s.lightEnabled[i] && type != 0)
                k.lightTypes[k.lightCount++] = uint8_t(type <= 3 ? type : uint32_t(LightType::Point));
        }
        const bool colourVertex = s.Get(RenderState::ColorVertex) != 0;
        const RenderState sources[4] = {RenderState::DiffuseMaterialSource, RenderState::AmbientMaterialSource,
                                        RenderState::SpecularMaterialSource, RenderState::EmissiveMaterialSource};
        for (int i = 0; i < 4; ++i) {
            // A source whose colour is absent from the vertex format leaves the entry at 0, the
            // material, so the program does not read a missing attribute.
            const uint32_t src = colourVertex ? s.Get(sources[i]) : MaterialSource::Material;
            if (src == MaterialSource::Color1 && l.diffuse >= 0)
                k.materialSource[i] = 1;
            else if (src == MaterialSource::Color2 && l.specular >= 0)
                k.materialSource[i] = 2;
        }
    }
    if (s.Get(RenderState::FogEnable) && !l.pretransformed) {
        const uint32_t table = s.Get(RenderState::FogTableMode);
        // The table mode wins when both are set, and the vertex mode counts only when the table
        // mode is None. With both None, fog is off even though it is enabled.
        const uint32_t mode = table != Fog::None ? table : s.Get(RenderState::FogVertexMode);
        // Any other non-zero mode fogs as the squared exponent.
        k.fogMode = uint8_t(mode == Fog::None ? 0 : (mode == Fog::Exp || mode == Fog::Linear) ? mode : Fog::Exp2);
        k.rangeFog = k.fogMode != 0 && s.Get(RenderState::RangeFogEnable) != 0;
    }
    if (s.Get(RenderState::AlphaTestEnable)) {
        const uint32_t f = s.Get(RenderState::AlphaFunc);
        // Always, like values out of range, becomes 0, the same as no test, so the program carries
        // no comparison.
        k.alphaFunc = uint8_t(f >= Cmp::Never && f < Cmp::Always ? f : 0);
    }
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        const uint32_t op = s.Get(i, TextureStageState::ColorOp);
        // The first disabled stage ends the cascade: with stages 0 and 1 active and 2 disabled the
        // count is 2, and whatever stage 3 holds stays out of the key.
        if (op == TexOp::Disable || op == 0)
            break;
        ShaderStageKey& st = k.stages[i];
        st.colorOp = op;
        st.colorArg0 = s.Get(i, TextureStageState::ColorArg0);
        st.colorArg1 = s.Get(i, TextureStageState::ColorArg1);
        st.colorArg2 = s.Get(i, TextureStageState::ColorArg2);
        st.alphaOp = s.Get(i, TextureStageState::AlphaOp);
        st.alphaArg0 = s.Get(i, TextureStageState::AlphaArg0);
        st.alphaArg1 = s.Get(i, TextureStageState::AlphaArg1);
        st.alphaArg2 = s.Get(i, TextureStageState::AlphaArg2);
        st.resultArg = s.Get(i, TextureStageState::ResultArg);
        // Only the low half, the number of the coordinate set, goes into the key.
        st.texCoordSet = s.Get(i, TextureStageState::TexCoordIndex) & 0xFFFF;
        st.transformFlags = s.Get(i, TextureStageState::TextureTransformFlags);
        k.stageCount = i + 1;
    }
    return k;
}

bool ShaderKey::UsesTextureTransforms() const {
    for (uint32_t i = 0; i < stageCount; ++i)
        if (stages[i].transformFlags & 0xFF)
            return true;
    return false;
}

// Each value is XORed in before the multiplication, so order matters. Keys that compare equal hash
// equal, since only compared fields are mixed in.
size_t ShaderKey::Hash() const {
    size_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(fvf);
    // The five flags take bits 0 to 4 and the three byte-sized fields start at bits 8, 16 and 24,
    // so none overlap.
    mix(uint32_t(lighting) | uint32_t(flatShade) << 1 | uint32_t(specular) << 2 | uint32_t(localViewer) << 3 |
        uint32_t(rangeFog) << 4 | uint32_t(fogMode) << 8 | uint32_t(alphaFunc) << 16 | uint32_t(lightCount) << 24);
    for (uint32_t i = 0; i < lightCount; ++i)
        mix(lightTypes[i]);
    mix(uint32_t(materialSource[0]) | uint32_t(materialSource[1]) << 8 | uint32_t(materialSource[2]) << 16 |
        uint32_t(materialSource[3]) << 24);
    mix(stageCount);
    // Only stages in use are mixed in. Those past the count hold defaults in keys made by From, so
    // leaving them out loses nothing.
    for (uint32_t i = 0; i < stageCount; ++i) {
        const auto& s = stages[i];
        for (uint32_t v : {s.colorOp, s.colorArg0, s.colorArg1, s.colorArg2, s.alphaOp, s.alphaArg0, s.alphaArg1,
                           s.alphaArg2, s.resultArg, s.texCoordSet, s.transformFlags})
            mix(v);
    }
    return h;
}

} // namespace wf::gfx
