#pragma once
// The test server's populated play zone: what a game server tells a client that enters play and what it
// answers while the player plays. It knows the own character (its record with items worn and carried,
// HP, level, stat and skill points; a skill point it refuses is answered with the tree's true count),
// a demo user who walks, sits, changes what it holds and trades, NPCs that wander and can be fought and leave
// loot bundles (boars fight back, the wolf goes for whoever comes near it: a fighting monster runs up to the own
// character and bites at its own pace; the own blows come no faster than the weapon swings and only within its
// reach), a merchant with a shop and the warehouse, a warp keeper with a warp
// list and a class master with a class change (refused below the level it needs). It only makes payloads:
// the server sends them (Enter on entering play, Answer to each packet of the client, Advance as time
// passes). Not thread-safe: the server calls it under its lock.
#include "tools/testserver/CharacterProgress.h"
#include "tools/testserver/PlayLoot.h"
#include "tools/testserver/PlayShop.h"
#include "tools/testserver/PlayTrade.h"
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

class PlayZone {
public:
    static constexpr std::int16_t kOwnId = 1;
    static constexpr std::int16_t kDemoUserId = 2;
    static constexpr std::int16_t kFirstMonster = 10001; // 10001..10004 wander and can be fought
    static constexpr std::int16_t kWolf = 10005;         // fights back once attacked
    // A felled monster comes back under a free id up to this one, so that its body (and the loot on it) stays
    // under the old id as long as the client keeps a body.
    static constexpr std::int16_t kLastMonster = 10100;
    // The town's people stand apart around the start point, each where a click finds them alone: those
    // before it (the view looks that way at first) in a fan, those behind it around the inn. Places are
    // in tenths of a metre from the start point.
    static constexpr std::int16_t kWarpKeeper = 10101;
    static constexpr std::int16_t kWarpKeeperDX10 = -60, kWarpKeeperDZ10 = 10;
    static constexpr std::int16_t kClassMaster = 10102;
    static constexpr std::int16_t kClassMasterDX10 = 60, kClassMasterDZ10 = 0;
    // The level a promotion at the class master needs, and the master class of a novice class (0: none).
    static constexpr std::uint8_t kPromotionLevel = 10;
    static std::uint16_t MasterClassOf(std::uint16_t classCode);
    // A smith whose talk opens the NPC menu with repair; a repair costs what the repair tooltip says.
    static constexpr std::int16_t kSmith = 10103;
    static constexpr std::int16_t kSmithDX10 = 25, kSmithDZ10 = -70;
    static constexpr std::uint32_t kSmithShopList = 101;
    // The object NPCs that stand for the demo zone's door and lever (they neither wander nor fight).
    static constexpr std::int16_t kDoorNpc = 10201;
    static constexpr std::int16_t kLeverNpc = 10202;
    static constexpr const char* kDemoUserName = "Rowan";
    static constexpr std::int16_t kMonsterHP = 90;       // of the boars and hares
    static constexpr std::int16_t kWolfHP = 400;
    static constexpr std::int16_t kStrike = 30;          // the damage of one of the own blows at level 1
    static constexpr std::int16_t kStrikePerLevel = 10;  // and what each level adds
    static constexpr std::int16_t kBareHandShare = 3;    // a blow of bare hands does a third of that
    // How a monster fights: its bite (0: it does not fight back), the seconds between bites, the distance at
    // which it goes for the own character by itself (0: only when struck), its running speed in metres a
    // second and the experience it gives.
    struct Fighter {
        std::int16_t bite = 0;
        float biteSeconds = 0.0f;
        float sight = 0.0f;
        float speed = 0.0f;
        std::uint32_t exp = 40;
    };
    // By the monster's first id (its kind, which it keeps when it comes back).
    static Fighter FighterOf(std::int16_t kind);
    static constexpr float kBiteReach = 2.0f;   // metres between a monster and the own character it bites
    static constexpr float kGiveUp = 25.0f;     // metres from its home at which a monster gives up the chase
    // What the zone says when a foe is chosen with nothing in the own hand.
    static constexpr const char* kBareHandsAdvice =
        "Bare hands do little harm: hold a weapon first (I opens your items: drag one onto your hand).";
    static constexpr float kWanderSeconds = 2.0f;
    static constexpr float kRespawnSeconds = 20.0f;
    static constexpr std::int16_t kHelperPotions = 5;

    struct Npc {
        world::NPCRecordDesc record;
        std::int16_t kind = 0; // a monster's first id, the same when it comes back; 0 for the town's people
        std::int32_t hp = 0, hpMax = 0;
        bool alive = true;
        float deadFor = 0.0f; // a body is gone once the client has let it go (PlayLoot::kLastsSeconds)
        std::int16_t backAs = 0; // a body's monster came back under this id (-1: no id was free)
        std::uint16_t homeX10 = 0, homeZ10 = 0;
        int step = 0;
        bool fighting = false;      // after the own character
        float arrives = 0.0f;       // the zone's clock when it is where the server last sent it
        float nextBite = 0.0f, nextChase = 0.0f;
        // Whether the client has asked for the NPC's record since the last region list named it (it asks
        // for every NPC of a list it does not know): only then does it hear of the NPC's moves and of its
        // coming back. Before, a move would make it ask once more, and a record sent unasked would come
        // again with the answer: both a duplicate.
        bool shown = false;
    };

    struct Place {
        std::uint16_t x10 = 0, z10 = 0;
        std::int16_t y10 = 0;
    };
    // The own character as the selection gave it: name, race, class, level and where it stands.
    struct Own {
        std::string name = "Player";
        std::uint8_t race = 1;
        std::uint16_t classCode = 101;
        std::uint8_t nation = 1;
        std::uint8_t level = 1;
        std::uint8_t face = 0, hair = 0;
        std::uint16_t x10 = 0, z10 = 0;
        std::int16_t y10 = 0;
        // The start point of the zone, where its people stand and the fallen revive in town (none: where the
        // own character enters).
        std::optional<Place> town;
        // What it kept from its last time in play (none: a scripted character, which starts afresh each time
        // and finds the warehouse as the last one left it).
        std::optional<CharacterProgress> progress;
        // The clan it is in (0: none) with its duty there, the clan's name and grade.
        std::int16_t clanId = 0;
        std::uint8_t clanDuty = 0;
        std::string clanName;
        std::uint8_t clanGrade = 0;
        std::uint8_t zone = kOutdoorZone; // the zone byte of the wire
        // The chaotic generator's NPC (id, 2 m before the start point) and gems in the bag.
        std::int16_t generatorNpc = 0;
        std::uint32_t generatorGem = 0;
        std::int16_t generatorGems = 0; // in bag slot 3
        // Red potions the hunting helper drinks, in bag slot 4.
        std::int16_t helperPotions = 0;
        // The upgrade NPC (id, 2 m before and 2 m left of the start point); with it the bag holds what an
        // upgrade takes (PlayUpgrade::Stock).
        std::int16_t upgradeNpc = 0;
        // Revival stones in bag slots 11 and 12 (PlayRevival::Stock).
        std::int16_t revivalStones = 0;
        std::uint32_t gold = 5000; // on entering
    };
    static constexpr std::uint8_t kOutdoorZone = 21, kIndoorZone = 51;

    // The own record (0x0E) and the region lists that make the client ask for the others' records.
    std::vector<Bytes> Enter(const Own& own);
    // The answers to one payload of the client (opcode first); none for payloads it does not know.
    std::vector<Bytes> Answer(const Bytes& payload);
    // What happens by itself over the next seconds: the monsters wander or fight, the demo user walks, sits
    // and changes its hand, the dead monsters come back.
    std::vector<Bytes> Advance(float seconds);
    // Only the time passes (a zone without its own life): the pace of the own blows still holds.
    void Pass(float seconds);
    // The own character stands at (x10, z10) (a move it reported, a warp): within reach of a gate it
    // is taken to the other zone (the zone change; back outdoors, the region lists again, so the
    // others come back into view).
    std::vector<Bytes> Walked(std::uint16_t x10, std::uint16_t z10);
    // The zone byte of where the own character is.
    std::uint8_t Zone() const { return m_own.zone; }
    // The own character strikes an NPC as an accepted melee request does (whatever its pace and reach).
    std::vector<Bytes> Strike(std::int16_t target);
    // A blow of the attacker fells the own character: the attack with result 2, its HP 0 and its death.
    std::vector<Bytes> FellOwn(std::int16_t attacker);

    bool Entered() const { return m_entered; }
    // The client left play: nothing more happens in the zone until it enters again.
    void Leave() { m_entered = false; }
    // What the own character has now, to keep for its next entry.
    CharacterProgress Progress() const;
    // The seconds the zone has lived since it was entered (its time goes on while the client is away).
    float Clock() const { return m_clock; }
    const Own& OwnCharacter() const { return m_own; }
    const Place& Town() const { return m_town; }
    // The own gold, which the clan's founding spends too.
    std::uint32_t& Gold() { return m_gold; }
    std::uint32_t Gold() const { return m_gold; }
    const std::map<std::int16_t, Npc>& Npcs() const { return m_npcs; }
    std::int16_t OwnHP() const { return m_hp; }
    std::int16_t OwnHPMax() const { return m_hpMax; }
    std::uint8_t OwnLevel() const { return m_own.level; }
    const std::array<std::uint8_t, 9>& SkillPoints() const { return m_skillPoints; }
    // What the own character wears (0..13) and carries (0..27): moves, repairs and destroys change them.
    const std::array<world::SlotDesc, 14>& Equipment() const { return m_equipment; }
    const std::array<world::SlotDesc, 28>& Bag() const { return m_bag; }
    // The loot bundles the kills leave.
    const PlayLoot& Loot() const { return m_loot; }
    // The merchant's shop and the own warehouse.
    const PlayShop& Shop() const { return m_shop; }
    std::array<world::SlotDesc, 28>& MutableBag() { return m_bag; }
    // A re-point: the stat points spent go back to the free points (the stats to where they started), or
    // the skill points of the trees go back to the free ones (what is free afterwards).
    world::StatResetDesc ResetStats();
    std::uint8_t ResetSkills();

private:
    std::int16_t HPMax() const;
    // The own attack and defence, as the record at entry and every change of the own values carry them.
    std::int16_t OwnAttack() const { return std::int16_t(10 + m_stats[0]); }
    static constexpr std::int16_t kOwnDefence = 20;
    void Populate();
    std::vector<Bytes> RegionLists() const;
    world::UserRecordDesc DemoUser() const;
    world::MyInfoDesc OwnRecord() const;
    void Kill(Npc& npc, std::vector<Bytes>& out);
    // The monster of a body back at its home under a free id (none when every id is taken); the answer.
    std::vector<Bytes> ComeBack(Npc& body);
    void HitOwn(std::int16_t attacker, std::vector<Bytes>& out, std::int16_t damage);
    // A melee request the own weapon allows: no sooner after the last blow than it swings, and within its reach.
    bool BlowAllowed(std::int16_t distance10) const;
    // A fighting monster's next step: up to the own character, or a bite once there; home when it gives up.
    void Fight(std::int16_t id, Npc& npc, std::vector<Bytes>& out);
    float DistanceToOwn(const Npc& npc) const;
    // The potion of an item skill drunk: one less in the bag; the red potion fills the HP, the healing draught
    // gives some back.
    void DrinkPotion(std::int32_t skill, std::vector<Bytes>& out);
    bool SkillPointRefused(std::uint8_t tree) const;
    // The answers to an item move (0x1F), a repair (0x3B) and a destroy (0x3F).
    Bytes MoveItem(std::uint8_t sub, std::uint32_t itemId, std::uint8_t from, std::uint8_t to);
    Bytes RepairItem(std::uint8_t area, std::uint8_t slot, std::uint32_t itemId);
    Bytes DestroyItem(std::uint8_t area, std::uint8_t slot, std::uint32_t itemId);
    world::SlotDesc* ItemSlotAt(std::uint8_t area, std::uint8_t slot);

    Own m_own;
    Place m_town; // the start point: the zone's people stand around it, the fallen revive there
    bool m_entered = false;
    std::map<std::int16_t, Npc> m_npcs;
    std::int16_t m_hp = 0, m_hpMax = 0;
    std::uint32_t m_exp = 0, m_expNeeded = 100;
    std::uint8_t m_statPoints = 0;
    std::array<std::uint8_t, 5> m_stats{}, m_baseStats{};
    std::array<std::uint8_t, 9> m_skillPoints{}; // [0] free, [1..8] the trees'
    std::uint32_t m_gold = 0;
    std::array<world::SlotDesc, 14> m_equipment{};
    std::array<world::SlotDesc, 28> m_bag{};
    PlayLoot m_loot;
    PlayShop m_shop;
    PlayTrade m_trade;
    float m_clock = 0.0f, m_nextWander = 0.0f, m_lastBlow = -100.0f, m_nextBareHandsAdvice = 0.0f;
    int m_userStep = 0;
    float m_nextUser = 0.0f;
};

} // namespace testserver
