#pragma once
// One visual effect: up to 26 timed parts that start one after the other at their delays after the
// trigger, placed relative to the bundle's position, and an end when the life is over or every part
// has finished. The owner (the effect manager's game bundle, a character model, a plug) sets the
// position and direction every frame; the bundle does not move itself.
//
// States: idle (0) -> running (2) by Trigger -> stopping (1) by Stop (parts fade out) -> idle when the
// life is over, all parts are idle, or by an immediate Stop / Init.
//
// Bundle file (little-endian, no object-name record): i32 version (0..2), f32 life (above 10 read as
// 10, one that is no finite number as 0), f32 speed, u8 scale-to-target, the part slots (8 for version
// 0, 26 for any other version, none for a negative one), [version >= 2: u8 fixed-target]. A slot is
// i32 part type (0 empty: nothing follows; 1 particles, 2 billboard, 3 mesh, 4 ground quad), f32 start
// delay, then the part's header and data. An unknown part type ends the slot list; so does a part
// whose data it refuses, since the rest of the file can no longer be found (the parts read before are
// kept in both cases, the refused part is dropped). A file cut short is refused as a whole. What a
// damaged file loads as: docs/effect-files.md.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

class CR4FXPartBase;

enum : int {
    FX_BUNDLE_STATE_IDLE = 0,
    FX_BUNDLE_STATE_STOPPING = 1,
    FX_BUNDLE_STATE_RUNNING = 2,
};

class CR4FXBundle : public CR4BaseFileAccess {
public:
    static constexpr int MaxParts = 26;
    static constexpr int Version = 2;
    static constexpr float MaxLife = 10.0f;

    struct Slot {
        std::unique_ptr<CR4FXPartBase> pPart;
        float fStartTime = 0.0f;
    };

    CR4FXBundle();
    ~CR4FXBundle() override;
    CR4FXBundle(const CR4FXBundle&) = delete;
    CR4FXBundle& operator=(const CR4FXBundle&) = delete;

    // Besides the names, deletes every part and puts the file's values back to the constructor's, so a
    // refused file leaves a bundle without parts.
    void Release() override;
    bool Load(File& file) override;
    // Writes the current layout (26 slots and the fixed-target byte) and stamps the current version, so
    // that Load reads back whatever version the bundle was read from.
    bool Save(File& file) override;
    // Starts the bundle: running, every part waiting, and the sound (sound-table number, negative for
    // none) when the camera eye is nearer than the sound distance. Owners set the position first.
    virtual void Trigger(int sourceId, int targetId, int targetJoint, int soundId);
    // The per-frame update; false when the bundle is or became idle.
    virtual bool Tick();
    // A new part of the kind a slot names, or null for an unknown type.
    virtual std::unique_ptr<CR4FXPartBase> CreatePart(int type);

    // Makes this fresh bundle a playable copy of a template: its file name, version, life, speed and
    // scale-to-target, and a copy of every part (of the kinds CreatePart makes) in the same slot with the
    // same delay. Run-time values, the move mode, the scale and the fixed-target flag stay this bundle's.
    void Duplicate(const CR4FXBundle& source);

    // Idle, age 0, position at the origin, direction +Z; every part's values reset (their states stay).
    void Init();
    // Nothing when idle; else stopping, and with `immediate` idle at once, otherwise every part fades out.
    void Stop(bool immediate);
    // Draws every part that is neither idle nor waiting, in slot order, unless the bundle is idle.
    void Render();

    int State() const { return m_dwState; }
    void SetState(int state) { m_dwState = state; }
    float Age() const { return m_fLife; }
    float Life() const { return m_fLife0; }
    float Speed() const { return m_fVelocity; }
    int BundleVersion() const { return m_iVersion; }
    bool ScaleToTarget() const { return m_bDependScale; }
    bool FixedTarget() const { return m_bStatic; }
    void SetFixedTarget(bool fixed) { m_bStatic = fixed; }
    float Scale() const { return m_fTargetScale; }
    void SetScale(float scale) { m_fTargetScale = scale; }
    int MoveType() const { return m_iMoveType; }
    void SetMoveType(int type) { m_iMoveType = type; }
    const __Vector3& Position() const { return m_vPos; }
    void SetPosition(const __Vector3& p) { m_vPos = p; }
    const __Vector3& Direction() const { return m_vDir; }
    void SetDirection(const __Vector3& d) { m_vDir = d; }
    const __Vector3& TargetPosition() const { return m_vDestPos; }
    void SetTargetPosition(const __Vector3& p) { m_vDestPos = p; }
    int SourceId() const { return m_iSourceID; }
    int TargetId() const { return m_iTargetID; }
    int TargetJoint() const { return m_iTargetJoint; }
    int SourceJoint() const { return m_iSourceJoint; }
    void SetSourceJoint(int joint) { m_iSourceJoint = joint; }
    CR4FXPartBase* Part(int slot) const;
    float StartTime(int slot) const;
    // Puts a part into a slot (replacing what was there) with its start delay; the bundle becomes its owner.
    void SetPart(int slot, std::unique_ptr<CR4FXPartBase> part, float startTime);
    // Gives a stopping or running bundle's parts Stop, so that they fade out where they are.
    void StopParts();

protected:
    // The part steps of Tick shared with the game variant: the end test (false: the bundle has just
    // become idle), then starting parts whose delay has come and ticking every part.
    bool EndIfOver();
    void TickParts();

    std::int32_t m_iVersion = Version;
    std::int32_t m_iMoveType = -1;
    float m_fVelocity = 0.0f;
    bool m_bStatic = false;
    float m_fLife0 = 0.0f;
    std::array<Slot, MaxParts> m_Parts;
    float m_fLife = 0.0f; // the age
    std::int32_t m_dwState = FX_BUNDLE_STATE_IDLE;
    __Vector3 m_vPos{0, 0, 0};
    __Vector3 m_vDestPos{0, 0, 0};
    __Vector3 m_vDir{0, 0, 1};
    std::int32_t m_iSourceID = 0;
    std::int32_t m_iTargetID = 0;
    std::int32_t m_iTargetJoint = 0;
    std::int32_t m_iSourceJoint = 0;
    bool m_bDependScale = false;
    float m_fTargetScale = 1.0f;
};
