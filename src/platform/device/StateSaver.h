// Saves a chosen set of device states and puts exactly those back, for drawing code that changes a few
// states and must leave the rest (and everything it did not list) as the next draw set them. It lives on
// the stack and allocates nothing; it holds up to kCapacity states of each kind.
#pragma once

#include "platform/device/RenderDevice.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace wf::gfx {

class StateSaver {
public:
    using StageState = std::pair<uint32_t, TextureStageState>;
    using Sampler = std::pair<uint32_t, SamplerState>;
    static constexpr size_t kCapacity = 16;

    // Lists longer than kCapacity are a programming error: the saver stops the program rather than leave
    // states changed.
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
    template <typename Key>
    struct List {
        std::array<std::pair<Key, uint32_t>, kCapacity> items;
        size_t count = 0;
        const std::pair<Key, uint32_t>* begin() const { return items.data(); }
        const std::pair<Key, uint32_t>* end() const { return items.data() + count; }
    };

    RenderDevice& device_;
    List<RenderState> render_;
    List<StageState> stage_;
    List<Sampler> sampler_;
    bool restored_ = false;
};

} // namespace wf::gfx
