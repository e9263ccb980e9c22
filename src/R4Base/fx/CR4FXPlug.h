#pragma once
// Effect bundles bound to the joints of a character model, read from an effect-plug file. So far no
// effect-plug file is read (every load fails and is logged), so a model's FX plug holds no entries and
// places, ticks and draws nothing.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Matrix44.h"

#include <cstdint>

enum : std::uint32_t { OBJ_FX_PLUG = 0x20000 };

class CR4FXPlug : public CR4BaseFileAccess {
public:
    CR4FXPlug() { m_dwType |= OBJ_FX_PLUG; }
    ~CR4FXPlug() override = default;

    bool Load(File& file) override;
    // Moves every entry's bundle with its joint (the model's joint matrices under its world matrix; entries
    // whose joint is not among the jointCount are left alone) and ticks it.
    void Tick(const __Matrix44* joints, int jointCount, const __Matrix44& world) {}
    // Draws every entry's bundle.
    void Render() {}
};
