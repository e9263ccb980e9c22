#pragma once
// What the effects need of the game around them: the characters effects start from and fly at, the
// skill that reserved a flying serial, the connection hit reports go out on, the ground and shapes of
// the current world, and sound. The engine cannot see the game's classes, so the game puts its own
// FXHost in place at start-up (SetEffectHost); until then, and in tests that set nothing, the base
// class answers: no characters, no world, no connection, sounds through the sound manager.
//
// Main thread only. Pointers handed out are valid until the game next changes its characters (the
// effects use them within one call and never keep them).
#include "R4Base/math/__Matrix44.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>

class CR4VMesh;

// One character as the effects see it.
class FXCharacter {
public:
    static constexpr int ActionDead = 5;

    virtual ~FXCharacter() = default;

    virtual int Id() const = 0;
    // 0 stand .. 7 sit; 5 is dead.
    virtual int ActionState() const = 0;
    bool IsDead() const { return ActionState() == ActionDead; }
    // The feet.
    virtual __Vector3 Position() const = 0;
    // Characters shown as an object shape: the world-space centre of the shape's box, true. Others false.
    virtual bool ShapeCentre(__Vector3& centre) const = 0;
    // The world-space box of the character.
    virtual __Vector3 BoxMinWorld() const = 0;
    virtual __Vector3 BoxMaxWorld() const = 0;
    // The world position of joint `joint` of the model; false when the index is negative, past the
    // skeleton or names no joint.
    virtual bool JointPosition(int joint, __Vector3& position) const = 0;
    // The unit direction the character faces.
    virtual __Vector3 ForwardDirection() const = 0;
    virtual float Height() const = 0;
    virtual float Radius() const = 0;
    // The collision mesh of the model (null for none) and the model's world matrix it lies under.
    virtual const CR4VMesh* CollisionMesh() const = 0;
    virtual __Matrix44 CollisionMatrix() const = 0;
    virtual bool IsHostileTo(const FXCharacter& other) const = 0;
};

class FXHost {
public:
    virtual ~FXHost() = default;

    // --- characters ---
    // The own player's id, -1 without one.
    virtual int OwnId() const { return -1; }
    virtual FXCharacter* Own() { return nullptr; }
    // The NPC or user with this id, dead or alive; null when there is none.
    virtual FXCharacter* Npc(int id) { return nullptr; }
    virtual FXCharacter* User(int id) { return nullptr; }
    // The NPC or user with the smallest id above `id` (walks go in ascending id order starting from
    // INT_MIN); null after the last.
    virtual FXCharacter* NpcAfter(int id) { return nullptr; }
    virtual FXCharacter* UserAfter(int id) { return nullptr; }

    // --- skills and the connection ---
    // The skill the skill manager reserved this flying serial for; 0 for a serial it does not know
    // (the lookup never adds one).
    virtual int SkillIdOfFlyingSerial(int serial) { return 0; }
    // One payload on the game connection (nothing without one).
    virtual void SendToServer(const std::uint8_t* data, int length) {}

    // --- world ---
    // The ground height at x, z; -FLT_MAX without ground.
    virtual float GroundHeight(float x, float z);
    // Whether the move from position along the unit direction at this speed meets the ground; the
    // point met goes into hit.
    virtual bool GroundHit(const __Vector3& position, const __Vector3& direction, float speed, __Vector3& hit)
    {
        return false;
    }
    // Whether the move of `distance` from start along the unit direction meets a placed shape.
    virtual bool ShapeHitAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                   __Vector3& hit)
    {
        return false;
    }

    // --- sound ---
    // Plays a sound-table sound once at a position.
    virtual void PlayOneShot(int soundId, const __Vector3& position);
    // Effects play their sound only while the camera eye is nearer than this.
    virtual float SoundDistance() const { return 48.0f; }
};

// The host in place: the game's, a test's, or the base one.
FXHost& EffectHost();
// Puts host in place (null: the base one again); returns the previous one set, or null.
FXHost* SetEffectHost(FXHost* host);
