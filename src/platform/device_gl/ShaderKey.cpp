#include "platform/device_gl/ShaderKey.h"

namespace wf::gfx {

ShaderKey ShaderKey::From(const DeviceState& s, uint32_t fvf) {
    ShaderKey k;
    k.fvf = fvf;
    const FvfLayout l = DecodeFvf(fvf);
    k.lighting = s.Get(RenderState::Lighting) != 0 && !l.pretransformed;
    k.flatShade = s.Get(RenderState::ShadeMode) == Shade::Flat;
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        const uint32_t op = s.Get(i, TextureStageState::ColorOp);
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
        st.texCoordSet = s.Get(i, TextureStageState::TexCoordIndex) & 0xFFFF;
        st.transformFlags = s.Get(i, TextureStageState::TextureTransformFlags);
        k.stageCount = i + 1;
    }
    return k;
}

size_t ShaderKey::Hash() const {
    size_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(fvf);
    mix(lighting);
    mix(flatShade);
    mix(stageCount);
    for (uint32_t i = 0; i < stageCount; ++i) {
        const auto& s = stages[i];
        for (uint32_t v : {s.colorOp, s.colorArg0, s.colorArg1, s.colorArg2, s.alphaOp, s.alphaArg0, s.alphaArg1,
                           s.alphaArg2, s.resultArg, s.texCoordSet, s.transformFlags})
            mix(v);
    }
    return h;
}

} // namespace wf::gfx
