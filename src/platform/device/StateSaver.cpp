/*
 * Remembers the current values of a chosen list of render, stage and sampler states and puts them
 * back on request. The constructor reads them from the device, so it must run before the caller
 * changes them; Restore writes them back through the ordinary setters, and Saved looks up a
 * remembered value.
 */
#include "platform/device/StateSaver.h"

#include <cstdio>
#include <cstdlib>

namespace wf::gfx {
namespace {

// The entries go into arrays of fixed size, so a list that is too long stops the program before
// anything is written past the end. Each list is checked on its own.
void CheckCapacity(size_t count) {
    if (count > StateSaver::kCapacity) {
        std::fprintf(stderr, "StateSaver: %zu states listed, at most %zu fit\n", count, StateSaver::kCapacity);
        std::abort();
    }
}

} // namespace

StateSaver::StateSaver(RenderDevice& device, std::initializer_list<RenderState> renderStates,
                       std::initializer_list<StageState> stageStates, std::initializer_list<Sampler> samplers)
    : device_(device) {
    CheckCapacity(renderStates.size());
    CheckCapacity(stageStates.size());
    CheckCapacity(samplers.size());
    for (RenderState s : renderStates)
        render_.items[render_.count++] = {s, device.GetRenderState(s)};
    for (const StageState& s : stageStates)
        stage_.items[stage_.count++] = {s, device.GetTextureStageState(s.first, s.second)};
    for (const Sampler& s : samplers)
        sampler_.items[sampler_.count++] = {s, device.GetSamplerState(s.first, s.second)};
}

void StateSaver::Restore() {
    if (restored_)
        return;
    // Only the first call has an effect, so a later one can't overwrite states set since then.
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
    // Also returned when the state wasn't listed, so 0 alone doesn't show that it was saved.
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
