#pragma once
// What the characters need of the game around them that the players module cannot reach itself: the
// sounds they own and play, the effects they start, the system message window, the game connection and
// the current world. The game puts its own host in place at start-up (SetPlayerHost); until then, and in
// tests that set nothing, the base class answers: sounds through the sound manager, effects through the
// effect manager, no message window, no connection, no world. Tests put recording hosts in place.
//
// Main thread only.
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <string>

class CR4SndObj;
class CR4WorldBase;

class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // --- sound ---
    // A positioned effect sound for a sound-table number; null when the number has no row or sound is off.
    virtual CR4SndObj* CreateSound(int soundId);
    // Deletes a sound made by CreateSound and clears the pointer; nothing for null.
    virtual void DeleteSound(CR4SndObj*& sound);
    // Plays it at once (no delay, no fade-in) at the position.
    virtual void PlaySound(CR4SndObj* sound, const __Vector3& position);
    // A sound-table sound played once at the position and deleted when it ends.
    virtual void PlayOneShot(int soundId, const __Vector3& position);

    // --- effects ---
    // Starts effect fxId from the source character toward a point (CR4FXMgr::TriggerBundleAt).
    virtual void TriggerBundleAt(int sourceId, int sourceJoint, int fxId, const __Vector3& target, int index,
                                 int moveType);
    // Starts effect fxId from the source character toward a target character (CR4FXMgr::TriggerBundle).
    virtual void TriggerBundle(int sourceId, int sourceJoint, int fxId, int targetId, int targetJoint, int index,
                               int moveType);
    // Stops the source's live copies with this index, and this effect number when fxId is 0 or more
    // (CR4FXMgr::Stop).
    virtual void StopEffect(int sourceId, int fxId, int index, bool immediate);
    // Moves the target point of the first live copy of effect fxId with this index (CR4FXMgr::SetTargetPos).
    virtual void SetEffectTarget(int fxId, int index, const __Vector3& target);

    // --- the interface ---
    // A system line in the message window (text and ARGB colour); nothing while there is none.
    virtual void AddMessage(const std::string& text, std::uint32_t colour) {}

    // --- the game connection ---
    // One payload, opcode byte first; false (nothing sent) without a connection.
    virtual bool Send(const std::uint8_t* data, int length) { return false; }

    // --- the world ---
    // The current world; null when there is none.
    virtual CR4WorldBase* World() { return nullptr; }
    // Whether the current world is an indoor zone.
    virtual bool WorldIndoor() { return false; }
};

// The host in place: the game's, a test's, or the base one.
PlayerHost& ThePlayerHost();
// Puts host in place (null: the base one again); returns the previous one set, or null.
PlayerHost* SetPlayerHost(PlayerHost* host);
