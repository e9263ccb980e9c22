/*
 * Plays the server's side of a small zone around one own character: its goods, HP, level and
 * points, the NPCs and a demo user. Enter sets up this state and must come first; until then
 * Answer, Walked and Advance return nothing. Answer reacts to a packet, Walked to a reported
 * position, and Advance moves bodies, wandering and fights on in time. They share m_clock, on
 * which waits are kept as points in time, and m_npcs, where the shown flag tells whether the
 * client knows an NPC. The payloads they return are for the caller to send.
 */
#include "tools/testserver/PlayZone.h"

#include "R4Base/tables/ItemValue.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoNpcLooks.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/demo/DemoWorld.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PlayGenerator.h"
#include "tools/testserver/PlayUpgrade.h"
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayRevival.h"
#include "tools/testserver/ProcMainPackets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace testserver {

namespace {

// First bytes of the requests that the switch in Answer handles; loot, shop and trade packets are
// taken out before it.
enum : std::uint8_t {
    kAttack = 0x08,
    kRegeneration = 0x12,
    kRegionUserInfo = 0x16,
    kRegionNPCInfo = 0x1D,
    kNpcTalk = 0x20,
    kPointChange = 0x28,
    kSkillChange = 0x32,
    kClassChange = 0x34,
    kWarpList = 0x4B,
    kItemMove = 0x1F,
    kItemRepair = 0x3B,
    kItemDestroy = 0x3F,
    kMagicProcess = 0x31,
    kTargetHP = 0x22,
};
// Results of an attack: a blow that landed, the target killed by it.
constexpr std::uint8_t kHit = 1, kKilled = 2;
constexpr std::uint8_t kRightHand = 6;
constexpr std::int32_t kDemoUserHP = 480;

constexpr std::int16_t kOwnHPMax = 200, kLevelHP = 20, kStaminaHP = 5;
constexpr std::uint32_t kFirstLevelExp = 100;
constexpr std::int16_t kMonsterNation = 0;
constexpr float kUserSeconds = 3.0f;
// A moving NPC reaches where the server sends it in 1.5 / 0.85 seconds, however far; a chase sends it on every
// kChaseSeconds, a step no longer than its speed allows, and it stops this far before the own character.
constexpr float kArriveSeconds = 1.5f / 0.85f, kChaseSeconds = 0.6f, kStandOff = 1.2f;
// A blow may come this much sooner than the weapon swings (frames and the network are not exact) and reach
// this many tenths further.
constexpr float kSwingSlack = 0.8f;
constexpr std::int16_t kReachSlack10 = 5;
constexpr float kBareHandSwing = 1.0f;
constexpr float kAdviceSeconds = 60.0f;
// Where each wanderer goes in turn around its home, in tenths.
constexpr std::int16_t kWanderX[4] = {30, 30, -30, -30}, kWanderZ[4] = {30, -30, -30, 30};

// A destination as an offset from the town in tenths of a metre: 400 lies 40 m along x.
struct WarpDest {
    std::int16_t id;
    const char* name;
    std::int32_t price;
    std::int16_t dx10, dz10;
};
constexpr WarpDest kWarps[] = {{1, "Gate of the hill", 0, 400, 0}, {2, "Far meadow", 1000000, 0, 600}};

bool IsMonster(std::int16_t id)
{
    return id >= PlayZone::kFirstMonster && id <= PlayZone::kLastMonster;
}

// Reads a count and then that many ids. The count comes from the client, so the loop also stops
// when fewer than two bytes are left: a count of 500 followed by six bytes gives three ids.
std::vector<std::int16_t> Ids(Packet& p)
{
    std::vector<std::int16_t> ids;
    const int count = p.ReadUInt16();
    for (int i = 0; i < count && p.Remaining() >= 2; ++i)
        ids.push_back(p.ReadInt16());
    return ids;
}

} // namespace

// Fills m_npcs anew from the town's place and the own nation, so m_own and m_town must be set
// before.
void PlayZone::Populate()
{
    m_npcs.clear();
    const auto add = [this](std::int16_t id, const char* name, std::int16_t dx10, std::int16_t dz10, std::uint8_t level,
                            std::uint32_t rightHand) {
        Npc n;
        n.record.id = id;
        n.record.resourceId = 1;
        n.record.name = name;
        n.record.nation = kMonsterNation;
        n.record.level = level;
        n.record.rightHand = rightHand;
        n.homeX10 = std::uint16_t(m_town.x10 + dx10);
        n.homeZ10 = std::uint16_t(m_town.z10 + dz10);
        n.record.x10 = n.homeX10;
        n.record.z10 = n.homeZ10;
        n.record.y10 = m_town.y10;
        n.hp = n.hpMax = id == kWolf ? kWolfHP : kMonsterHP;
        // The kind outlives the id: a monster that comes back gets a new id but keeps its kind,
        // and FighterOf goes by the kind. Everyone else gets 0 and does not fight.
        n.kind = IsMonster(id) ? id : 0;
        m_npcs[id] = n;
    };
    add(kFirstMonster, "Boar", 60, 80, 3, 0);
    add(kFirstMonster + 1, "Boar", -70, 90, 3, 0);
    add(kFirstMonster + 2, "Hare", 100, -40, 2, 0);
    add(kFirstMonster + 3, "Hare", -90, -60, 2, 0);
    add(kWolf, "Grey wolf", 150, 150, 5, 0);
    add(kWarpKeeper, "Warp keeper", kWarpKeeperDX10, kWarpKeeperDZ10, 30, std::uint32_t(demo::kDemoSword));
    add(kClassMaster, "Class master", kClassMasterDX10, kClassMasterDZ10, 30, std::uint32_t(demo::kDemoShield));
    add(kSmith, "Smith", kSmithDX10, kSmithDZ10, 30, 0);
    // add gives everyone the monsters' nation, so the own nation has to be set afterwards; another
    // add under the same id would undo it.
    m_npcs[kSmith].record.nation = m_own.nation;
    add(PlayShop::kMerchant, "Merchant", PlayShop::kMerchantDX10, PlayShop::kMerchantDZ10, 30, 0);
    m_npcs[PlayShop::kMerchant].record.nation = m_own.nation;
    if (m_own.generatorNpc != 0) {
        add(m_own.generatorNpc, "Chaotic Generator", PlayGenerator::kNpcDX10, PlayGenerator::kNpcDZ10, 30, 0);
        m_npcs[m_own.generatorNpc].record.nation = m_own.nation;
    }
    if (m_own.upgradeNpc != 0) {
        add(m_own.upgradeNpc, "Upgrade master", PlayUpgrade::kNpcDX10, PlayUpgrade::kNpcDZ10, 30, 0);
        m_npcs[m_own.upgradeNpc].record.nation = m_own.nation;
    }
    m_npcs[kWarpKeeper].record.nation = m_own.nation;
    m_npcs[kClassMaster].record.nation = m_own.nation;
    for (const PlayNpcMenus::Place& place : PlayNpcMenus::Places()) {
        add(place.id, place.name, place.dx10, place.dz10, 30, 0);
        m_npcs[place.id].record.nation = m_own.nation;
    }
    // Each wears the demo's looks of its name: the beasts their own bodies, the town's people their clothes.
    for (auto& [id, npc] : m_npcs)
        npc.record.resourceId = demo::DemoNpcLookOf(npc.record.name);
    // Object NPCs: the record names the zone's placed object (its event number) and its state.
    add(kDoorNpc, "Door", std::int16_t(demo::DemoDoorDX * 10), std::int16_t(demo::DemoDoorDZ * 10), 1, 0);
    add(kLeverNpc, "Lever", std::int16_t(demo::DemoLeverDX * 10), std::int16_t(demo::DemoLeverDZ * 10), 1, 0);
    // The door and the lever are added after the loop over the looks, which would otherwise
    // replace the event number that they keep in resourceId.
    for (const auto& [id, event] : {std::pair{kDoorNpc, demo::DemoDoorEventId}, std::pair{kLeverNpc, demo::DemoLeverEventId}}) {
        m_npcs[id].record.kind = 1;
        m_npcs[id].record.resourceId = std::int16_t(event);
        m_npcs[id].record.nation = m_own.nation;
    }
}

// Built afresh from the town's place at each call, 2.5 m from it on both axes, so the moves that
// Advance sends leave no trace here.
world::UserRecordDesc PlayZone::DemoUser() const
{
    world::UserRecordDesc u;
    u.id = kDemoUserId;
    u.name = kDemoUserName;
    u.nation = m_own.nation;
    u.race = 1;
    u.classCode = 101;
    u.level = 12;
    u.x10 = std::uint16_t(m_town.x10 + 25);
    u.z10 = std::uint16_t(m_town.z10 + 25);
    u.y10 = m_town.y10;
    // This list numbers its places differently from m_equipment: the coat is 0 here and 4 there,
    // the boots 4 here and 13 there, while the right hand is 6 in both.
    u.equipment[0] = {std::uint32_t(demo::kDemoLongCoat), 100};
    u.equipment[4] = {std::uint32_t(demo::kDemoBoots), 100};
    u.equipment[6] = {std::uint32_t(demo::kDemoSword + demo::kDemoFire), 100};
    return u;
}

world::MyInfoDesc PlayZone::OwnRecord() const
{
    world::MyInfoDesc r;
    r.id = kOwnId;
    r.name = m_own.name;
    r.x10 = m_own.x10;
    r.z10 = m_own.z10;
    r.y10 = m_own.y10;
    r.nation = m_own.nation;
    r.race = m_own.race;
    r.classCode = m_own.classCode;
    r.face = m_own.face;
    r.hair = m_own.hair;
    r.level = m_own.level;
    r.statPoints = m_statPoints;
    r.expNeeded = m_expNeeded;
    r.exp = m_exp;
    r.hpMax = m_hpMax;
    r.hp = m_hp;
    r.stats = m_stats;
    r.attack = OwnAttack();
    r.defence = kOwnDefence;
    r.gold = m_gold;
    r.clanId = m_own.clanId;
    r.clanDuty = m_own.clanDuty;
    r.clanName = m_own.clanName;
    r.clanGrade = m_own.clanGrade;
    r.skillPoints = m_skillPoints;
    r.equipment = m_equipment;
    r.bag = m_bag;
    return r;
}

// Starts play for a character, and the order matters: place and stats first, then the goods, then
// the HP, which depends on level and stamina, then the NPCs, and last the packets built from all
// of it. The clock starts again at 0, so the waits that are compared with it are set anew too.
std::vector<Bytes> PlayZone::Enter(const Own& own)
{
    m_own = own;
    m_entered = true;
    // Without a town of its own, the spot where the character enters serves as one. NPC places,
    // warps and the return to town are counted from it.
    m_town = own.town.value_or(Place{own.x10, own.z10, own.y10});
    const CharacterProgress kept = own.progress.value_or(CharacterProgress::Created());
    m_stats = kept.stats;
    m_baseStats = kept.baseStats;
    m_statPoints = kept.statPoints;
    m_clock = 0.0f;
    m_lastBlow = -100.0f;
    m_nextBareHandsAdvice = 0.0f;
    // The bodies of the last time in play are gone with it.
    m_loot.Expire(std::numeric_limits<float>::max());
    m_nextWander = kWanderSeconds;
    m_nextUser = kUserSeconds;
    m_userStep = 0;
    // A character may bring stats and still not have been in play; only one that has played gets
    // its goods back, the other gets the starting set below.
    if (kept.played) {
        m_exp = kept.exp;
        m_expNeeded = kept.expNeeded;
        m_gold = kept.gold;
        m_skillPoints = kept.skillPoints;
        m_equipment = kept.equipment;
        m_bag = kept.bag;
        m_shop.Restore(kept.ware, kept.storedGold);
    } else {
        m_exp = 0;
        m_expNeeded = kFirstLevelExp;
        m_gold = own.gold;
        m_skillPoints = {2, 0, 0, 0, 0, 0, 0, 0, 0};
        m_equipment = {};
        m_bag = {};
        m_equipment[4] = {std::uint32_t(demo::kDemoLongCoat), 80, 1};
        m_equipment[13] = {std::uint32_t(demo::kDemoBoots), 60, 1};
        m_equipment[6] = {std::uint32_t(demo::kDemoSword + demo::kDemoPlus8), 90, 1};
        m_equipment[8] = {std::uint32_t(demo::kDemoShield), 70, 1};
        m_bag[0] = {std::uint32_t(demo::kDemoBow), 50, 1};
        m_bag[1] = {std::uint32_t(demo::kDemoTrousers), 50, 1};
        m_bag[2] = {std::uint32_t(demo::kDemoSword + demo::kDemoFire), 50, 1};
        if (own.generatorGem != 0)
            m_bag[3] = {own.generatorGem, 1, own.generatorGems};
        if (own.helperPotions != 0)
            m_bag[4] = {std::uint32_t(demo::kDemoHelperPotion), 1, own.helperPotions};
        if (own.upgradeNpc != 0)
            PlayUpgrade::Stock(m_bag);
        PlayRevival::Stock(m_bag, own.revivalStones);
        // A new character finds the warehouse as a new one's is; a scripted one finds it as it was left.
        if (own.progress)
            m_shop = PlayShop();
    }
    // Needs the level and stats set above and comes before m_hp, which it caps: kept HP of 150
    // under a maximum of 200 stays 150, while 250 becomes 200.
    m_hpMax = HPMax();
    // The fallen enter again with their HP back (the server has placed them in town).
    m_hp = kept.played && kept.hp > 0 ? std::min(kept.hp, m_hpMax) : m_hpMax;
    Populate();
    std::vector<Bytes> out{world::MyInfoAll(OwnRecord())};
    // The zone's people live outdoors; indoors the own character is alone.
    if (m_own.zone == kOutdoorZone)
        for (Bytes& list : RegionLists())
            out.push_back(std::move(list));
    return out;
}

// Level 3 with 4 points on stamina gives 200 + 2 * 20 + 4 * 5 = 260. It has to be worked out again
// whenever the level or stamina changes. The clamp keeps the result within 16 bits.
std::int16_t PlayZone::HPMax() const
{
    // A level adds 20, each point spent on stamina 5.
    const int hp = kOwnHPMax + kLevelHP * (std::max<int>(m_own.level, 1) - 1) + kStaminaHP * (m_stats[1] - m_baseStats[1]);
    return std::int16_t(std::clamp(hp, 1, 30000));
}

// Gathers what Enter takes back through the progress of Own at the next entry. Level and class
// code are not set here; Enter has them from Own itself.
CharacterProgress PlayZone::Progress() const
{
    CharacterProgress p;
    p.played = true;
    p.exp = m_exp;
    p.expNeeded = m_expNeeded;
    p.gold = m_gold;
    p.x10 = m_own.x10;
    p.z10 = m_own.z10;
    p.y10 = m_own.y10;
    p.hp = m_hp;
    p.statPoints = m_statPoints;
    p.stats = m_stats;
    p.baseStats = m_baseStats;
    p.skillPoints = m_skillPoints;
    p.equipment = m_equipment;
    p.bag = m_bag;
    p.ware = m_shop.Stored();
    p.storedGold = m_shop.StoredGold();
    return p;
}

// Names ids only, bodies included. The client asks for the records afterwards, and that question
// is what marks an NPC as shown.
std::vector<Bytes> PlayZone::RegionLists() const
{
    std::vector<std::int16_t> npcIds;
    for (const auto& [id, npc] : m_npcs)
        npcIds.push_back(id);
    return {world::RegionUserList({kOwnId, kDemoUserId}), world::RegionNPCList(npcIds)};
}

// Takes over the position that the client reports, unless it lies at the gate of the current zone.
// Then the zone changes and the arrival spot becomes the position, so the reported one is dropped.
std::vector<Bytes> PlayZone::Walked(std::uint16_t x10, std::uint16_t z10)
{
    std::vector<Bytes> out;
    if (!m_entered)
        return out;
    const auto near = [&](float gx, float gz) {
        const float dx = float(x10) / 10.0f - gx, dz = float(z10) / 10.0f - gz;
        return dx * dx + dz * dz <= demo::DemoGateReach * demo::DemoGateReach;
    };
    const auto tenths = [](float v) { return std::uint16_t(v * 10.0f); };
    if (m_own.zone == kOutdoorZone && near(demo::OutdoorStartX + demo::DemoGateDX, demo::OutdoorStartZ + demo::DemoGateDZ)) {
        m_own.zone = kIndoorZone;
        m_own.x10 = tenths(demo::IndoorStartX);
        m_own.z10 = tenths(demo::IndoorStartZ);
        // The height sent is 0, while m_own.y10 keeps its value for the way back.
        out.push_back(play::ZoneChange(kIndoorZone, m_own.x10, m_own.z10, 0));
    } else if (m_own.zone == kIndoorZone && near(demo::IndoorGateX, demo::IndoorGateZ)) {
        // Back before the outdoor gate, on the starting place's side.
        m_own.zone = kOutdoorZone;
        m_own.x10 = tenths(demo::OutdoorStartX + demo::DemoGateDX);
        // A spot within DemoGateReach of the gate would count as walking in again at the next
        // report, hence the step back.
        m_own.z10 = tenths(demo::OutdoorStartZ + demo::DemoGateDZ - demo::DemoGateStepBack);
        out.push_back(play::ZoneChange(kOutdoorZone, m_own.x10, m_own.z10, m_own.y10));
        // The zone change takes every NPC away from the client, which asks for them again.
        for (auto& [id, npc] : m_npcs)
            npc.shown = false;
        for (Bytes& list : RegionLists())
            out.push_back(std::move(list));
    } else {
        m_own.x10 = x10;
        m_own.z10 = z10;
    }
    return out;
}

// Ends an NPC: the killing blow, the death and the loot go out in that order, then the experience
// or the new level. The entry stays in m_npcs as a body, so references to it hold; Advance brings
// the monster back and removes the body later.
void PlayZone::Kill(Npc& npc, std::vector<Bytes>& out)
{
    npc.alive = false;
    npc.deadFor = 0.0f;
    out.push_back(world::Attack(1, kKilled, kOwnId, npc.record.id));
    out.push_back(world::Dead(npc.record.id));
    out.push_back(m_loot.Drop(npc.record.id, m_clock));
    npc.fighting = false;
    m_exp += FighterOf(npc.kind).exp;
    if (m_exp < m_expNeeded) {
        out.push_back(play::MyInfoExp(m_exp));
        return;
    }
    // What is left over counts toward the next level: 90 of 100 and 40 more make 130, so 30 remain
    // and the next level asks for 200. One kill raises the level once at most.
    m_exp -= m_expNeeded;
    ++m_own.level;
    // Each level needs twice the experience of the one before.
    m_expNeeded = m_expNeeded < 0x80000000u ? m_expNeeded * 2 : m_expNeeded;
    m_statPoints = std::uint8_t(m_statPoints + 3);
    m_hpMax = HPMax();
    m_hp = m_hpMax;
    world::LevelDesc l;
    l.id = kOwnId;
    l.level = m_own.level;
    l.statPoints = m_statPoints;
    l.skillPoints = ++m_skillPoints[0];
    l.expNeeded = std::int32_t(m_expNeeded);
    l.exp = std::int32_t(m_exp);
    l.hpMax = l.hp = m_hpMax;
    l.mpMax = l.mp = 50;
    l.weightMax = 1000;
    out.push_back(world::LevelChange(l));
}

// Puts a living copy of a body into m_npcs under the lowest free monster id, at its home and with
// full HP. backAs leads from the body to the copy, so that Answer can tell of both. With no id
// free it becomes -1, and Advance, which picks only bodies with 0, does not try again.
std::vector<Bytes> PlayZone::ComeBack(Npc& body)
{
    std::int16_t id = kFirstMonster;
    while (id <= kLastMonster && m_npcs.count(id))
        ++id;
    body.backAs = id <= kLastMonster ? id : -1;
    if (body.backAs < 0)
        return {};
    Npc n = body;
    n.record.id = id;
    n.alive = true;
    n.backAs = 0;
    n.deadFor = 0.0f;
    n.hp = n.hpMax;
    n.fighting = false;
    n.record.x10 = n.homeX10;
    n.record.z10 = n.homeZ10;
    n.arrives = m_clock;
    // The client hears of it unasked where it knew the body; where it has yet to ask for the body, the answer
    // brings it.
    m_npcs[id] = n;
    if (n.shown)
        return {world::NPCIn(n.record)};
    return {};
}

// Fight values by kind. A sight of 0 keeps a monster from attacking unprovoked, a bite of 0 from
// fighting at all.
PlayZone::Fighter PlayZone::FighterOf(std::int16_t kind)
{
    if (kind == kWolf)
        return {30, 1.6f, 6.0f, 4.5f, 120};
    if (kind == kFirstMonster || kind == kFirstMonster + 1) // the boars
        return {8, 2.0f, 0.0f, 3.0f, 40};
    return {}; // the hares, and whatever does not fight
}

// One blow at an NPC. An empty result means that nothing was struck, and Answer relies on that to
// leave the time of the last blow alone. Missing or dead targets, ids from kWarpKeeper up and a
// fallen own character end that way.
std::vector<Bytes> PlayZone::Strike(std::int16_t target)
{
    std::vector<Bytes> out;
    const auto it = m_npcs.find(target);
    if (it == m_npcs.end() || !it->second.alive || target >= kWarpKeeper || m_hp <= 0)
        return out;
    Npc& npc = it->second;
    const int armed = kStrike + kStrikePerLevel * (std::max<int>(m_own.level, 1) - 1);
    // At level 1 an armed blow does just kStrike. Bare hands do the armed value divided by
    // kBareHandShare, rounded down.
    const std::int16_t damage = std::int16_t(m_equipment[kRightHand].itemId != 0 ? armed : armed / kBareHandShare);
    npc.hp = std::max(0, npc.hp - damage);
    out.push_back(world::Attack(1, kHit, kOwnId, target));
    out.push_back(world::TargetHP(target, 0, npc.hpMax, npc.hp, std::int16_t(-damage)));
    // A monster that bites turns on whoever strikes it (standing, it bites back soon).
    if (FighterOf(npc.kind).bite > 0 && !npc.fighting) {
        npc.fighting = true;
        npc.nextBite = m_clock + 0.5f;
    }
    if (npc.hp == 0)
        Kill(npc, out);
    return out;
}

// Checks pace and reach. A swing of 120 means 1.2 s, so with the slack the next blow counts after
// 0.96 s; a swing of 0 falls back to kBareHandSwing. The reach gets 5 tenths, half a metre, on
// top.
bool PlayZone::BlowAllowed(std::int16_t distance10) const
{
    const std::uint32_t weapon = m_equipment[kRightHand].itemId;
    const std::int16_t swing100 = demo::DemoItemSwing(weapon);
    const float swing = swing100 > 0 ? float(swing100) / 100.0f : kBareHandSwing;
    return m_clock - m_lastBlow >= swing * kSwingSlack && distance10 <= demo::DemoItemReach(weapon) + kReachSlack10;
}

float PlayZone::DistanceToOwn(const Npc& npc) const
{
    const float dx = (float(npc.record.x10) - float(m_own.x10)) / 10.0f, dz = (float(npc.record.z10) - float(m_own.z10)) / 10.0f;
    return std::sqrt(dx * dx + dz * dz);
}

// One turn of a monster: notice the own character, give up, chase or bite, in that order. The
// record holds the spot it is heading for as soon as the move is sent, and arrives tells when it
// gets there. Distances are therefore taken from the goal, and a bite has to wait for arrives as
// well.
void PlayZone::Fight(std::int16_t id, Npc& npc, std::vector<Bytes>& out)
{
    const Fighter f = FighterOf(npc.kind);
    // Measured from the own character to the monster's home, not from the monster, so running far
    // enough away ends the fight even if the monster is close behind.
    const float homeDX = (float(m_own.x10) - float(npc.homeX10)) / 10.0f, homeDZ = (float(m_own.z10) - float(npc.homeZ10)) / 10.0f;
    const bool there = m_hp > 0 && m_own.zone == kOutdoorZone;
    if (!npc.fighting) {
        if (!there || f.sight <= 0.0f || DistanceToOwn(npc) > f.sight)
            return;
        npc.fighting = true;
        npc.nextBite = m_clock;
    }
    // The own character fell, went indoors or led it too far from home: back home, whole again.
    if (!there || std::sqrt(homeDX * homeDX + homeDZ * homeDZ) > kGiveUp) {
        npc.fighting = false;
        npc.hp = npc.hpMax;
        npc.record.x10 = npc.homeX10;
        npc.record.z10 = npc.homeZ10;
        npc.arrives = m_clock + kArriveSeconds;
        out.push_back(world::NPCMove(id, npc.homeX10, npc.homeZ10, std::int16_t(f.speed * 10.0f)));
        return;
    }
    const float d = DistanceToOwn(npc);
    if (d > kBiteReach) {
        if (m_clock < npc.nextChase)
            return;
        // A step toward the own character, to stand a little before it.
        const float ux = (float(npc.record.x10) - float(m_own.x10)) / 10.0f / d, uz = (float(npc.record.z10) - float(m_own.z10)) / 10.0f / d;
        // ux and uz point from the own character to the monster, so subtracting them brings it
        // closer. From 10 m away it wants to go 8.8 m; a speed of 3 allows about 3 * 1.76 = 5.3 m,
        // so it goes that far.
        float step = d - kStandOff;
        step = std::min(step, f.speed * kArriveSeconds);
        npc.record.x10 = std::uint16_t(std::lround(float(npc.record.x10) - ux * step * 10.0f));
        npc.record.z10 = std::uint16_t(std::lround(float(npc.record.z10) - uz * step * 10.0f));
        npc.arrives = m_clock + kArriveSeconds;
        npc.nextChase = m_clock + kChaseSeconds;
        out.push_back(world::NPCMove(id, npc.record.x10, npc.record.z10, std::int16_t(f.speed * 10.0f)));
        return;
    }
    // Within reach once it has got there: a bite at its own pace.
    if (m_clock >= npc.arrives && m_clock >= npc.nextBite) {
        npc.nextBite = m_clock + f.biteSeconds;
        HitOwn(id, out, f.bite);
    }
}

// Fells the own character with a blow of exactly its remaining HP. Before Enter, or when it
// already lies, nothing happens, so no second death goes out.
std::vector<Bytes> PlayZone::FellOwn(std::int16_t attacker)
{
    std::vector<Bytes> out;
    if (m_entered && m_hp > 0)
        HitOwn(attacker, out, m_hp);
    return out;
}

// Does not check whether the character still stands; Fight and FellOwn do so first, which keeps
// Dead from going out twice. HP stops at 0: with 20 left, a blow of 30 gives 0 and counts as a
// kill.
void PlayZone::HitOwn(std::int16_t attacker, std::vector<Bytes>& out, std::int16_t damage)
{
    m_hp = std::int16_t(std::max(0, m_hp - damage));
    out.push_back(world::Attack(1, m_hp == 0 ? kKilled : kHit, attacker, kOwnId));
    out.push_back(play::MyInfoHP(m_hpMax, m_hp));
    if (m_hp == 0)
        out.push_back(world::Dead(kOwnId));
}

// Takes one unit from the first stack of the potion that belongs to the skill. Without such a
// potion, or with none in the bag, nothing changes and nothing is sent.
void PlayZone::DrinkPotion(std::int32_t skill, std::vector<Bytes>& out)
{
    const std::int32_t potion = demo::DemoPotionOfSkill(skill);
    for (std::size_t i = 0; i < m_bag.size(); ++i) {
        world::SlotDesc& s = m_bag[i];
        if (potion == 0 || s.itemId != std::uint32_t(potion) || s.count <= 0)
            continue;
        --s.count;
        m_hp = potion == demo::kDemoPotion ? std::min<std::int16_t>(m_hpMax, std::int16_t(m_hp + demo::kDemoPotionHeal)) : m_hpMax;
        out.push_back(play::MyInfoHP(m_hpMax, m_hp));
        // Made before the slot is emptied, so that the client gets the item id together with a
        // count of 0.
        out.push_back(world::ItemCountChange({{1, std::uint8_t(i), s.itemId, std::uint32_t(s.count), 0, std::uint16_t(s.durability)}}));
        if (s.count == 0)
            s = {};
        return;
    }
}

// Hands loot, shop and trade packets to their own classes, which work directly on the own bag and
// gold, and deals with the others here. Requests that are unknown or not allowed mostly get an
// empty result; item moves, repairs and removals are refused with an answer.
std::vector<Bytes> PlayZone::Answer(const Bytes& payload)
{
    std::vector<Bytes> out;
    if (payload.empty() || !m_entered)
        return out;
    Packet p(payload.data(), payload.size());
    const std::uint8_t opcode = p.ReadUInt8();
    if (PlayLoot::Takes(opcode))
        return m_loot.Answer(payload, m_bag, m_gold);
    if (PlayShop::Takes(opcode))
        return m_shop.Answer(payload, m_bag, m_gold);
    if (opcode == PlayTrade::kTrade)
        return m_trade.Answer(payload, kDemoUserId, m_bag, m_gold);
    switch (opcode) {
    case kRegionUserInfo: {
        std::vector<world::UserRecordDesc> users;
        for (std::int16_t id : Ids(p))
            if (id == kDemoUserId)
                users.push_back(DemoUser());
        if (!users.empty())
            out.push_back(world::RegionUserInfo(users));
        break;
    }
    case kRegionNPCInfo: {
        std::vector<world::NPCRecordDesc> npcs;
        // Each NPC goes into the answer once, even if the client names it twice or it is reached
        // both by its own id and through its body.
        const auto tell = [&npcs](Npc& n) {
            if (n.alive && !std::any_of(npcs.begin(), npcs.end(), [&](const auto& r) { return r.id == n.record.id; }))
                npcs.push_back(n.record);
            n.shown = true; // a dead one's coming back is told from now on
        };
        for (std::int16_t id : Ids(p))
            if (const auto it = m_npcs.find(id); it != m_npcs.end()) {
                tell(it->second);
                // A body whose monster came back under a new id the client has not heard of: that one too.
                if (const auto back = m_npcs.find(it->second.backAs); back != m_npcs.end() && !back->second.shown)
                    tell(back->second);
            }
        if (!npcs.empty())
            out.push_back(world::RegionNPCInfo(npcs));
        break;
    }
    case kAttack: {
        // [0x08][1][1][u16 target][i16 swing][i16 distance beyond the bodies x 10]
        p.ReadUInt8();
        p.ReadUInt8();
        const std::int16_t target = std::int16_t(p.ReadUInt16());
        p.ReadInt16();
        if (!BlowAllowed(p.ReadInt16()))
            break;
        out = Strike(target);
        if (!out.empty())
            m_lastBlow = m_clock;
        break;
    }
    case kTargetHP: {
        // [0x22][i16 id][u8 bar mode]: the HP of a living NPC, as the target bar shows it.
        const std::int16_t id = p.ReadInt16();
        const std::uint8_t mode = p.ReadUInt8();
        if (const auto it = m_npcs.find(id); it != m_npcs.end() && it->second.alive)
            out.push_back(world::TargetHP(id, mode, it->second.hpMax, it->second.hp, 0));
        else if (id == kDemoUserId)
            out.push_back(world::TargetHP(id, mode, kDemoUserHP, kDemoUserHP, 0));
        // Bare hands reach only as far as the bodies and do little harm: a foe chosen without a weapon in hand
        // brings the advice, now and then.
        if (mode == 1 && IsMonster(id) && m_equipment[kRightHand].itemId == 0 && m_clock >= m_nextBareHandsAdvice) {
            m_nextBareHandsAdvice = m_clock + kAdviceSeconds;
            out.push_back(play::Chat({play::kChatAnnouncement, m_own.nation, 0, "", kBareHandsAdvice}));
        }
        break;
    }
    case kMagicProcess:
        // [0x31][u8 sub][i32 skill]...: the potion's effect on the own character (the server echoes the
        // packet itself as well).
        if (p.ReadUInt8() == 3)
            DrinkPotion(p.ReadInt32(), out);
        break;
    case kRegeneration: {
        const std::uint8_t choice = p.ReadUInt8();
        // Only the fallen can rise. An empty answer from PlayRevival leaves the character lying,
        // which is why the HP is filled only after that check.
        if (m_hp != 0)
            break;
        out = PlayRevival::Answer(choice, m_own.level, m_bag, {m_own.x10, m_own.z10, m_own.y10},
                                  {m_town.x10, m_town.z10, m_town.y10});
        if (out.empty())
            break;
        // The position kept here has to follow, or distances to monsters would still be taken from
        // where the character fell.
        if (choice == PlayRevival::kInTown) {
            m_own.x10 = m_town.x10;
            m_own.z10 = m_town.z10;
            m_own.y10 = m_town.y10;
        }
        m_hp = m_hpMax;
        out.push_back(play::MyInfoHP(m_hpMax, m_hp));
        break;
    }
    case kPointChange: {
        const std::uint8_t stat = p.ReadUInt8();
        // Stats are 1 to 5 in the packet and 0 to 4 in m_stats. Stat 2 is stamina, so the HP
        // maximum is worked out again before the reply.
        if (stat < 1 || stat > 5 || m_statPoints == 0)
            break;
        --m_statPoints;
        const std::uint8_t value = ++m_stats[stat - 1];
        m_hpMax = HPMax();
        out.push_back(world::PointChange(stat, value, m_hpMax, 50, OwnAttack(), 1000));
        break;
    }
    case kNpcTalk: {
        const std::int16_t id = p.ReadInt16();
        if (id == kWarpKeeper) {
            std::vector<world::WarpDesc> list;
            for (const WarpDest& d : kWarps) {
                world::WarpDesc w;
                w.id = d.id;
                w.name = d.name;
                w.agreement = "Travel to " + std::string(d.name) + "?";
                w.price = d.price;
                w.x10 = std::int16_t(m_town.x10 + d.dx10);
                w.z10 = std::int16_t(m_town.z10 + d.dz10);
                w.y10 = m_town.y10;
                list.push_back(w);
            }
            out.push_back(world::WarpList(list));
        } else if (id == kClassMaster) {
            out.push_back(world::ClassPromotion(m_own.classCode % 100 < 5 ? 1 : 3));
        } else if (id == kSmith) {
            out.push_back(world::RepairNpcEvent(kSmithShopList));
        } else if (id == PlayShop::kMerchant) {
            out.push_back(world::NpcEvent(PlayShop::kShopList));
        }
        break;
    }
    case kItemMove: {
        // The fields are read one by one: with two reads inside one call, C++ could take them in
        // either order and mix up the fields.
        const std::uint8_t sub = p.ReadUInt8();
        const std::uint32_t item = p.ReadUInt32();
        const std::uint8_t from = p.ReadUInt8();
        out.push_back(MoveItem(sub, item, from, p.ReadUInt8()));
        break;
    }
    case kItemRepair: {
        const std::uint8_t area = p.ReadUInt8();
        const std::uint8_t slot = p.ReadUInt8();
        out.push_back(RepairItem(area, slot, p.ReadUInt32()));
        break;
    }
    case kItemDestroy: {
        const std::uint8_t area = p.ReadUInt8();
        const std::uint8_t slot = p.ReadUInt8();
        out.push_back(DestroyItem(area, slot, p.ReadUInt32()));
        break;
    }
    case kWarpList: {
        const std::int16_t id = p.ReadInt16();
        for (const WarpDest& d : kWarps)
            if (d.id == id && std::uint32_t(d.price) <= m_gold)
                out.push_back(play::Warp(std::uint16_t(m_town.x10 + d.dx10), std::uint16_t(m_town.z10 + d.dz10)));
        break;
    }
    case kSkillChange: {
        // A spend the server refuses is answered with the tree's true count; one it takes, not at all.
        const std::uint8_t tree = p.ReadUInt8();
        if (tree < 1 || tree > 8)
            break;
        if (SkillPointRefused(tree)) {
            out.push_back(play::SkillChange(tree, m_skillPoints[tree]));
            break;
        }
        --m_skillPoints[0];
        ++m_skillPoints[tree];
        break;
    }
    case kClassChange:
        if (p.ReadUInt8() == 2) {
            // Checked again here: the class master offers the promotion to every novice.
            const std::uint16_t classCode = p.ReadUInt16();
            if (classCode != MasterClassOf(m_own.classCode) || m_own.level < kPromotionLevel) {
                out.push_back(world::ClassPromotion(0));
                break;
            }
            m_own.classCode = classCode;
            out.push_back(world::ClassChanged(classCode, std::uint16_t(kOwnId)));
        }
        break;
    default: break;
    }
    return out;
}

// 101 gives 101 + 1 + 3 = 105, 102 gives 107 and 204 gives 211; a class that is not a novice gives
// 0.
std::uint16_t PlayZone::MasterClassOf(std::uint16_t classCode)
{
    // A novice of job 1..4 of either nation (101..104, 201..204) becomes a master of job 5, 7, 9 or 11.
    const int job = classCode % 100;
    return job >= 1 && job <= 4 ? std::uint16_t(classCode + job + 3) : 0;
}

// Gives back the points spent above the base stats: 3 on stamina return as 3 free points and take
// 15 off the HP maximum. The present HP is lowered with it if it stood higher.
world::StatResetDesc PlayZone::ResetStats()
{
    for (std::size_t i = 0; i < m_stats.size(); ++i) {
        const int spent = std::max(0, m_stats[i] - m_baseStats[i]);
        m_statPoints = std::uint8_t(m_statPoints + spent);
        m_stats[i] = std::min(m_stats[i], m_baseStats[i]);
    }
    m_hpMax = HPMax();
    m_hp = std::min(m_hp, m_hpMax);
    world::StatResetDesc r;
    std::copy(m_stats.begin(), m_stats.end(), r.stats.begin());
    r.hpMax = m_hpMax;
    r.mpMax = 50;
    r.attack = OwnAttack();
    r.weightMax = 1000;
    r.statPoints = m_statPoints;
    return r;
}

// Collects the points of the trees in place 0, which holds the unspent ones. The loop starts at 1
// so that this place is neither added to itself nor cleared.
std::uint8_t PlayZone::ResetSkills()
{
    for (std::size_t tree = 1; tree < m_skillPoints.size(); ++tree) {
        m_skillPoints[0] = std::uint8_t(m_skillPoints[0] + m_skillPoints[tree]);
        m_skillPoints[tree] = 0;
    }
    return m_skillPoints[0];
}

// Class 101 is refused every tree; 105 may raise 5 to 7 but not 8, and 106 may raise 8 too. At
// level 10 a tree takes no more once it holds 10 points.
bool PlayZone::SkillPointRefused(std::uint8_t tree) const
{
    // Trees 1..4 take no points; 5..7 need a first job, 8 a master class; no tree goes above the level.
    const int job = m_own.classCode % 100;
    const bool base = job <= 4, firstJob = !base && job % 2 == 1;
    return m_skillPoints[0] == 0 || tree <= 4 || base || (tree == 8 && firstJob) || m_skillPoints[tree] >= m_own.level;
}

// Checks the area and slot of a request for moving, repairing and destroying alike. Anything
// outside gives null, which the caller must refuse. The pointer leads into the character's own
// arrays, so a write through it changes them.
world::SlotDesc* PlayZone::ItemSlotAt(std::uint8_t area, std::uint8_t slot)
{
    // Requests name the equipment as area 1 and the bag as area 2.
    if (area == 1 && slot < m_equipment.size())
        return &m_equipment[slot];
    if (area == 2 && slot < m_bag.size())
        return &m_bag[slot];
    return nullptr;
}

// Swaps the two places, so what lay in the target moves to the source and nothing is lost. The id
// must match the source, or the request is refused and both places stay as they are.
Bytes PlayZone::MoveItem(std::uint8_t sub, std::uint32_t itemId, std::uint8_t from, std::uint8_t to)
{
    // Sub 1 bag to equipment, 2 equipment to bag, 3 bag to bag, 4 equipment to equipment.
    const bool fromBag = sub == 1 || sub == 3, toBag = sub == 2 || sub == 3;
    world::SlotDesc* source = sub >= 1 && sub <= 4 ? ItemSlotAt(fromBag ? 2 : 1, from) : nullptr;
    world::SlotDesc* target = sub >= 1 && sub <= 4 ? ItemSlotAt(toBag ? 2 : 1, to) : nullptr;
    if (!source || !target || source->itemId != itemId)
        return world::AbilityChange(0);
    std::swap(*source, *target);
    world::AbilityDesc a;
    a.attack = OwnAttack();
    a.defence = kOwnDefence;
    a.weightMax = 1000;
    a.hpMax = m_hpMax;
    a.mpMax = 50;
    return world::AbilityChange(1, a);
}

// Restores full durability for a cost worked out from the item's worth, its maximum and its
// present durability. The gold is compared before it is lowered, because an unsigned value would
// wrap; a refusal sends it back unchanged.
Bytes PlayZone::RepairItem(std::uint8_t area, std::uint8_t slot, std::uint32_t itemId)
{
    world::SlotDesc* s = ItemSlotAt(area, slot);
    if (!s || s->itemId != itemId)
        return world::ItemRepair(0, m_gold);
    const std::int16_t maximum = demo::DemoItemMaxDurability(itemId);
    const std::int64_t worth = ItemWorth(demo::DemoExtPriceFactor(itemId), demo::DemoItemPrice(itemId));
    const auto cost = std::uint32_t(ItemRepairCost(worth, maximum, s->durability));
    if (m_gold < cost)
        return world::ItemRepair(0, m_gold);
    m_gold -= cost;
    s->durability = maximum; // as the client sets it
    return world::ItemRepair(1, m_gold);
}

// Empties the slot, a whole stack at once, if the named id is the one lying there.
Bytes PlayZone::DestroyItem(std::uint8_t area, std::uint8_t slot, std::uint32_t itemId)
{
    world::SlotDesc* s = ItemSlotAt(area, slot);
    if (!s || s->itemId != itemId)
        return world::ItemDestroy(0);
    *s = {};
    return world::ItemDestroy(1);
}

// Moves the clock and the loot on without moving anyone or making payloads. Advance adds its
// seconds to the same clock, so a span of time given to both would count twice.
void PlayZone::Pass(float seconds)
{
    m_clock += seconds;
    m_loot.Expire(m_clock);
}

// One step of the zone: bodies first, then wandering, the demo user and the fights. The next turn
// is counted from the present clock, so a long step brings one wander and one user turn, not
// several.
std::vector<Bytes> PlayZone::Advance(float seconds)
{
    std::vector<Bytes> out;
    if (!m_entered)
        return out;
    m_clock += seconds;
    m_loot.Expire(m_clock);
    // A felled monster comes back under a new id while its body lies on under the old one (a record under the
    // old id would take the body, and the loot on it, from the client) until the client lets the body go.
    std::vector<std::int16_t> backs, gone;
    for (auto& [id, npc] : m_npcs) {
        if (npc.alive)
            continue;
        npc.deadFor += seconds;
        if (npc.deadFor >= PlayLoot::kLastsSeconds)
            gone.push_back(id);
        else if (npc.deadFor >= kRespawnSeconds && npc.backAs == 0)
            backs.push_back(id);
    }
    // Done after the loop, because ComeBack adds to m_npcs and the erasing takes from it, which
    // would disturb a walk through it.
    for (std::int16_t id : backs)
        for (Bytes& b : ComeBack(m_npcs.at(id)))
            out.push_back(std::move(b));
    for (std::int16_t id : gone)
        m_npcs.erase(id);
    if (m_clock >= m_nextWander) {
        m_nextWander = m_clock + kWanderSeconds;
        for (auto& [id, npc] : m_npcs) {
            // People stay where they are, and a monster that is fighting or still on its way home
            // is left to that.
            if (!npc.alive || id >= kWarpKeeper || npc.fighting || m_clock < npc.arrives)
                continue;
            npc.step = (npc.step + 1) % 4;
            // A home at 1000, 1000 and step 1 give 1030, 970. The record changes even when the
            // client does not know the NPC, so a later question is answered with the present spot.
            npc.record.x10 = std::uint16_t(npc.homeX10 + kWanderX[npc.step]);
            npc.record.z10 = std::uint16_t(npc.homeZ10 + kWanderZ[npc.step]);
            if (npc.shown)
                out.push_back(world::NPCMove(id, npc.record.x10, npc.record.z10, 15));
        }
    }
    if (m_clock >= m_nextUser) {
        m_nextUser = m_clock + kUserSeconds;
        const world::UserRecordDesc u = DemoUser();
        // Six turns, one every 3 seconds, make a round of 18 seconds: 4 m out and back again, two
        // state changes, then the weapon off and on.
        switch (m_userStep++ % 6) {
        case 0: out.push_back(world::UserMove(kDemoUserId, std::uint16_t(u.x10 + 40), u.z10, u.y10, 15, 1)); break;
        case 1: out.push_back(world::UserMove(kDemoUserId, u.x10, u.z10, u.y10, 15, 1)); break;
        case 2: out.push_back(world::UserStateChange(kDemoUserId, 1, 2)); break;
        case 3: out.push_back(world::UserStateChange(kDemoUserId, 1, 1)); break;
        case 4: out.push_back(world::UserLookChange(kDemoUserId, 6, 0, 0)); break;
        default:
            out.push_back(world::UserLookChange(kDemoUserId, 6, std::uint32_t(demo::kDemoSword + demo::kDemoFire), 100));
            break;
        }
    }
    // Only those the client knows fight: a move or a bite of one it has not asked for makes it ask again.
    for (auto& [id, npc] : m_npcs)
        if (npc.alive && npc.shown && FighterOf(npc.kind).bite > 0)
            Fight(id, npc, out);
    return out;
}

} // namespace testserver
