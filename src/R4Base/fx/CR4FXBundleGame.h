#pragma once
// The bundle the effect manager plays: a copy of a cached template that knows its characters. On its
// trigger it places itself at the source character (its object shape, a joint or its feet), aims at the
// target character or a point, scales itself to the target when the file asks for it, and then moves
// every frame by its move mode:
//   -1 stands on the target          0, 4 flies straight          1, 2 homes in on the target
//    3 flies straight with an arc     5 hangs in front of the camera   others stay where triggered
// Its billboards and ground quads are the ground-following game kinds. Characters are found through the
// effect host (FXHost).
#include "R4Base/fx/CR4FXBundle.h"

class FXCharacter;

class CR4FXBundleGame : public CR4FXBundle {
public:
    CR4FXBundleGame() = default;
    ~CR4FXBundleGame() override = default;

    // A target id that is negative or names no character leaves the bundle idle (its parts waiting).
    void Trigger(int sourceId, int targetId, int targetJoint, int soundId) override;
    // Toward a fixed point: target id and joint -1.
    void TriggerAt(int sourceId, const __Vector3& target, int soundId);
    bool Tick() override;
    std::unique_ptr<CR4FXPartBase> CreatePart(int type) override;

    int EffectId() const { return m_iID; }
    void SetEffectId(int id) { m_iID = id; }
    int Index() const { return m_iIdx; }
    void SetIndex(int index) { m_iIdx = index; }
    bool AtPosition() const { return m_bAtPosition; }
    float TriggerDistance() const { return m_fDistance; }

    // The character of an id as the effects look it up: the own player, else the NPC, else the user.
    // Alive lookups skip characters in the dead state; a negative id is nobody.
    static FXCharacter* FindCharacter(int id, bool alive);

private:
    // Where the bundle starts from a source: its shape centre, else its joint, else its feet.
    __Vector3 SourcePoint(const FXCharacter& source) const;
    // Where a re-aim looks at the target (the unchanged target position for a joint below -1).
    __Vector3 AimPoint(const FXCharacter& target, bool homing) const;
    // Direction, trigger distance and its half from the position to the target position.
    void Aim();

    std::int32_t m_iID = -1;
    std::int32_t m_iIdx = 0;
    bool m_bAtPosition = false;
    float m_fDistance = 0.0f;
    float m_fHalfDistance = 0.0f;
    __Vector3 m_vLinePos{0, 0, 0}; // the straight-line position an arcing bundle rises above
};
