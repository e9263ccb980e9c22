#pragma once
// What the hunting helper sees of play and what it may do there: the clock, the own player, the NPCs and
// corpses of the zone, the skill manager, the commands of play, the loot window and the bag. The helper
// acts only through these, as the player's own input does; PlayGenieWorld answers them from play, tests
// put a fake in place.
//
// Main thread only.
#include "client/players/CPlayerOtherMgr.h"

#include <cstdint>
#include <string>

class CPlayerBase;
class CPlayerMySelf;
struct __TABLE_UPC_SKILL;

class GenieWorld {
public:
    virtual ~GenieWorld() = default;

    // The millisecond tick: a 32-bit counter that wraps, so only differences are meaningful.
    virtual std::uint32_t NowMs() const = 0;

    // The main game procedure and the own player both exist; without them the helper does nothing.
    virtual bool InPlay() const = 0;
    // The own player (null outside play).
    virtual CPlayerMySelf* Own() const = 0;
    // The zone's NPCs and corpses by id (null without the character manager).
    virtual const CPlayerOtherMgr::Map<CPlayerNPC>* Npcs() const = 0;
    virtual const CPlayerOtherMgr::Map<CPlayerBase>* Corpses() const = 0;
    // Whether the own player may attack the character.
    virtual bool Hostile(const CPlayerBase& c) const = 0;
    // The own player's melee reach to the character, and the character's radius, in metres.
    virtual float MeleeReach(const CPlayerBase& c) const = 0;
    virtual float Radius(const CPlayerBase& c) const = 0;

    // --- the skill manager ---
    // The own player casts, has a cast pending, is stunned, or the lock after a cast runs.
    virtual bool IsCasting() const = 0;
    // Starts the skill on the character of the id; true when it started.
    virtual bool UseSkill(std::int32_t targetId, const __TABLE_UPC_SKILL& skill) = 0;
    // The seconds the skill's buff lasts (0: no buff row).
    virtual int BuffSeconds(std::uint32_t skillId) const = 0;

    // --- the commands of play ---
    // kind 0 stops (and ends a walk to a point or character), 1 runs forward; the move is reported.
    virtual void CommandMove(int kind) = 0;
    virtual void CommandEnableAttack(CPlayerBase& target) = 0;
    virtual void CommandDisableAttack() = 0;
    // Sit (true) or stand (false); rate-limited calls go at most once per 3 s.
    virtual void CommandSitDown(bool rateLimited, bool sit) = 0;
    // The character becomes the own player's target (target bar, HP request).
    virtual void TargetSelect(CPlayerBase& target) = 0;

    // --- the loot window ---
    virtual bool LootWindowOpen() const = 0;
    // Asks for the first item not yet asked for; false when there is none.
    virtual bool PickUpFirstItem() = 0;
    virtual void CloseLootWindow() = 0;
    // The loot window remembers the bundle and the bundle is asked for ([0x24][u32 bundle]).
    virtual void OpenBundle(std::uint32_t bundleId) = 0;

    // --- the bag ---
    // The count of the first bag entry of the full item number; 0 when the bag holds none.
    virtual std::int32_t CountInBag(std::uint32_t itemId) const = 0;
    // Empty entries among the 28 bag slots (0 without an inventory).
    virtual int FreeBagSlots() const = 0;

    // A line in the system message window.
    virtual void SystemLine(const std::string& text, std::uint32_t colour) = 0;
};
