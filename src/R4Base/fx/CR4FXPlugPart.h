#pragma once
// One entry of an effect plug: a bundle bound to a joint of a character model at an offset and direction
// in that joint's space. The bundle plays by itself from the moment the entry is loaded (triggered once,
// without source, target or sound).
//
// Record: object-name record, i32 bundle name length (0 or less: no bundle, no name bytes; 260 or more
// refuses the file), the name bytes (no terminator), i32 joint index, 3 f32 offset, 3 f32 direction.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <memory>

class CR4FXBundle;

enum : std::uint32_t { OBJ_FX_PLUG_PART = 0x40000 };

class CR4FXPlugPart : public CR4BaseFileAccess {
public:
    static constexpr int MaxNameLength = 259;

    CR4FXPlugPart();
    ~CR4FXPlugPart() override;

    // Names cleared, the bundle deleted, joint -1, offset at the joint, direction +Z.
    void Release() override;
    bool Load(File& file) override;

    // Places the bundle by the joint's world matrix and ticks it.
    void Tick(const __Matrix44& jointWorld);

    CR4FXBundle* Bundle() const { return m_pFXB.get(); }
    int Joint() const { return m_iRefIndex; }
    const __Vector3& Offset() const { return m_vOffset; }
    const __Vector3& Direction() const { return m_vDir; }

private:
    std::unique_ptr<CR4FXBundle> m_pFXB;
    std::int32_t m_iRefIndex = -1;
    __Vector3 m_vOffset{0, 0, 0};
    __Vector3 m_vDir{0, 0, 1};
};
