#pragma once
// The one owner of the effects that play in the world of the main game procedure. Callers name an effect
// by its number in the effect table, a source character and a target character or a point. The manager
// loads the row's bundle file once into a cache of templates, plays a fresh copy of the template, ticks
// every live copy once a frame, reports the arrival of travelling effects to the server, and deletes
// copies that have ended and templates that have had no copy for 60 seconds of idle time in all.
// Effects of a character model (weapon glows, effect plugs) are the model's, not the manager's.
//
// Hit reports (skill opcode, 22 bytes each, little-endian), sent for every hit of a projectile fired by
// the own player, or fired by an NPC (or by a user no longer alive) at the own player:
//   sub 3: u8 0x31, u8 3, i32 skill, i16 source, i16 target (-1 for the world), i16 x, y, z (0 for a
//          character hit, the hit point for the world), i16 index, i16 0, i16 0
//   sub 4: u8 0x31, u8 4, i32 skill, i16 source, i16 target, i16 x, y, z (the hit point), i16 -101,
//          i16 index, i16 0
// The skill is the one the skill manager reserved the copy's index (its flying serial) for; an unknown
// serial reports 0.
//
// Main thread only. The main game procedure ticks the manager and then draws the live list itself.
#include "R4Base/base/CR4Base.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class CR4FXBundleGame;
class FXCharacter;

class CR4FXMgr : public CR4Base {
public:
    static constexpr float IdleLimit = 60.0f;
    static constexpr float HitTestRange = 16.0f;
    static constexpr int ReportSize = 22;

    struct CacheEntry {
        std::unique_ptr<CR4FXBundleGame> pBundle; // the template, never played itself
        std::int32_t iCount = 0;                  // live copies made from it
        float fIdle = 0.0f;                       // seconds without copies, added up over the whole run
    };

    CR4FXMgr();
    ~CR4FXMgr() override;

    // From a source character toward a target character.
    void TriggerBundle(int sourceId, int sourceJoint, int fxId, int targetId, int targetJoint, int index, int moveType);
    // From a source character toward a fixed point.
    void TriggerBundleAt(int sourceId, int sourceJoint, int fxId, const __Vector3& target, int index, int moveType);
    // Stops every live copy of the source with this index; fxId 0 or more must match too.
    void Stop(int sourceId, int fxId, int index, bool immediate);
    // Moves the target point of the first live copy with this effect number and index.
    void SetTargetPos(int fxId, int index, const __Vector3& target);
    // Ends the own player's running copies at once (the next tick deletes them).
    void StopOwnBundles();
    void Tick();
    // Deletes every live copy and every template.
    void ClearAll();
    // Draws every live copy in list order with the identity world transform (the main game procedure's
    // effect pass).
    void Render();

    const std::list<std::unique_ptr<CR4FXBundleGame>>& Bundles() const { return m_Bundles; }
    const std::map<std::string, CacheEntry>& Cache() const { return m_Cache; }

private:
    // The live copy of effect row fxId, started by start(copy); null for an unknown effect number.
    template <typename Start>
    void Play(int fxId, int sourceJoint, int index, int moveType, Start&& start);
    enum class HitResult { None, Hit, EndTick };
    HitResult HitTest(CR4FXBundleGame& bundle);
    void Report(const CR4FXBundleGame& bundle, int targetId, const __Vector3& point, bool characterHit);

    std::list<std::unique_ptr<CR4FXBundleGame>> m_Bundles;
    std::map<std::string, CacheEntry> m_Cache;
    float m_fIdleLimit = IdleLimit;
};

extern CR4FXMgr* FXManager;
