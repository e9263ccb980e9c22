// Saves a chosen set of device states and puts exactly those back, for drawing code that changes a few
// states and must leave the rest (and everything it did not list) as the next draw set them.
#pragma once

#include "platform/device/RenderDevice.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace wf::gfx {

class StateSaver {
public:
    using StageState = std::pair<uint32_t, TextureStageState>;
    using Sampler = std::pair<uint32_t, SamplerState>;

    StateSaver(RenderDevice& device, std::initializer_list<RenderState> renderStates,
               std::initializer_list<StageState> stageStates = {}, std::initializer_list<Sampler> samplers = {});
    // Puts the saved values back (also done by the destructor unless Restore ran).
    void Restore();
    ~StateSaver() { Restore(); }
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    // The value saved for a state (0 when it was not listed).
    uint32_t Saved(RenderState s) const;
    uint32_t Saved(uint32_t stage, TextureStageState s) const;
    uint32_t Saved(uint32_t sampler, SamplerState s) const;

private:
    RenderDevice& device_;
    std::vector<std::pair<RenderState, uint32_t>> render_;
    std::vector<std::pair<StageState, uint32_t>> stage_;
    std::vector<std::pair<Sampler, uint32_t>> sampler_;
    bool restored_ = false;
};

} // namespace wf::gfx
