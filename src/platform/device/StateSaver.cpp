#include "platform/device/StateSaver.h"

namespace wf::gfx {

StateSaver::StateSaver(RenderDevice& device, std::initializer_list<RenderState> renderStates,
                       std::initializer_list<StageState> stageStates, std::initializer_list<Sampler> samplers)
    : device_(device) {
    for (RenderState s : renderStates)
        render_.emplace_back(s, device.GetRenderState(s));
    for (const StageState& s : stageStates)
        stage_.emplace_back(s, device.GetTextureStageState(s.first, s.second));
    for (const Sampler& s : samplers)
        sampler_.emplace_back(s, device.GetSamplerState(s.first, s.second));
}

void StateSaver::Restore() {
    if (restored_)
        return;
    restored_ = true;
    for (const auto& [s, v] : render_)
        device_.SetRenderState(s, v);
    for (const auto& [s, v] : stage_)
        device_.SetTextureStageState(s.first, s.second, v);
    for (const auto& [s, v] : sampler_)
        device_.SetSamplerState(s.first, s.second, v);
}

uint32_t StateSaver::Saved(RenderState s) const {
    for (const auto& [k, v] : render_)
        if (k == s)
            return v;
    return 0;
}

uint32_t StateSaver::Saved(uint32_t stage, TextureStageState s) const {
    for (const auto& [k, v] : stage_)
        if (k.first == stage && k.second == s)
            return v;
    return 0;
}

uint32_t StateSaver::Saved(uint32_t sampler, SamplerState s) const {
    for (const auto& [k, v] : sampler_)
        if (k.first == sampler && k.second == s)
            return v;
    return 0;
}

} // namespace wf::gfx
