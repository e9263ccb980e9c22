#pragma once
// An effect plug: a list of bundles bound to the joints of a character model, read from a small file.
// The model owns at most one, moves and ticks each entry's bundle with its joint every frame it is in
// view, and draws the bundles after its own parts.
//
// File: object-name record, i32 entry count (0 or less: none), the entries (CR4FXPlugPart).
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/fx/CR4FXPlugPart.h"
#include "R4Base/math/__Matrix44.h"

#include <memory>
#include <vector>

enum : std::uint32_t { OBJ_FX_PLUG = 0x20000 };

class CR4FXPlug : public CR4BaseFileAccess {
public:
    static constexpr int MaxEntries = 1024;

    CR4FXPlug();
    ~CR4FXPlug() override;

    // Names cleared and every entry deleted.
    void Release() override;
    bool Load(File& file) override;

    // For every entry with a bundle and a joint below jointCount: the bundle placed by joint matrix ×
    // world and ticked. Entries whose joint lies outside are neither moved nor ticked.
    void Tick(const __Matrix44* jointMatrices, int jointCount, const __Matrix44& world);
    // Draws every entry's bundle.
    void Render();

    int EntryCount() const { return static_cast<int>(m_Parts.size()); }
    CR4FXPlugPart* Entry(int i) const;

private:
    std::vector<std::unique_ptr<CR4FXPlugPart>> m_Parts;
};
