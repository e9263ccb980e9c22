// The hunting helper's state machine against a world of its own with a manual millisecond clock: the order
// of its duties, the choice of target, the approach for skills, potions, support recasts, looting, the
// stops, and its timers on both sides of the clock's wrap. Last, the play adapter: the helper's pick-ups go
// through the loot window and leave another window's pending move alone.
#include "R4Base/tables/GameTableColumns.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/GenieWorld.h"
#include "tests/client/windows/ExchangeWindows.h"
#include "tests/support/ScopedTextsTable.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Ids that tie the skill rows loaded in SetUp to the strings the fake world records: a cast of
// kCure on the own character reads "skill 102001 on 1".
constexpr std::uint32_t kSlash = 101001, kCostly = 101002, kBloodPact = 101003, kAges = 101004, kCure = 102001, kBlessing = 103001, kShield = 103002,
                        kHaste = 103003, kScrollSkill = 104001;
// An item id, not a skill id. It goes into a support slot beside kScrollSkill, and the slot can
// cast only while the bag holds the item.
constexpr std::uint32_t kScroll = 379000000;
// HP rows 3, 4 (its skill is not in the table), 5 and 17, MP row 1.
constexpr std::uint32_t kHpRow3 = 910005000, kHpRow4 = 389014000, kHpRow5 = 389063000, kHpRow17 = 389010000;
constexpr std::uint32_t kMpRow1 = 389020000;
constexpr std::int32_t kOwnId = 1;

// Builds a skill row with just the columns the helper's decisions are tested on. The cooldown is
// in tenths of a second, so 300 means 30 s. In these tests target kind 7 goes to a monster and
// kind 1 to the own character.
__TABLE_UPC_SKILL Skill(std::uint32_t id, const char* name, int target, int range = 0, int cooldown = 0, int mp = 0)
{
    __TABLE_UPC_SKILL s;
    s.dwID = id;
    TableCol::SkillName(s) = name;
    TableCol::SkillTargetKind(s) = target;
    TableCol::SkillRange(s) = range;
    TableCol::SkillCooldown(s) = cooldown;
    TableCol::SkillMPCost(s) = mp;
    TableCol::SkillHPCost(s) = 10000; // none
    return s;
}

// A buff that costs 100 HP.
__TABLE_UPC_SKILL BloodPact()
{
    // The cost equals the 100 HP a Scene starts with, so the cast is refused at first and goes
    // once a test raises the HP to 101.
    __TABLE_UPC_SKILL s = Skill(kBloodPact, "Blood pact", 1);
    TableCol::SkillHPCost(s) = 100;
    return s;
}

// The helper's world: a recording of what it asks, with characters, a bag and a loot window the test
// sets. The commands change the own player as play's do.
class FakeWorld : public GenieWorld {
public:
    // Time stands still unless a test moves it, so each expectation can name the exact millisecond
    // at which a timer falls due.
    std::uint32_t NowMs() const override { return now; }
    bool InPlay() const override { return inPlay; }
    // Null outside play, which is how a test shows the helper a world without a character.
    CPlayerMySelf* Own() const override { return inPlay ? &own : nullptr; }
    const CPlayerOtherMgr::Map<CPlayerNPC>* Npcs() const override { return &others.NPCs(); }
    const CPlayerOtherMgr::Map<CPlayerBase>* Corpses() const override { return &others.Corpses(); }
    // Everyone is hostile unless listed in friendly, so a plain Monster() is a valid target.
    bool Hostile(const CPlayerBase& c) const override { return !friendly.contains(c.m_iID); }
    float MeleeReach(const CPlayerBase&) const override { return reach; }
    float Radius(const CPlayerBase&) const override { return radius; }
    bool IsCasting() const override { return casting; }
    bool UseSkill(std::int32_t target, const __TABLE_UPC_SKILL& skill) override
    {
        // The request is recorded before its result is decided, so a failing cast still shows in
        // calls. No HP, MP or item is spent: an HP of 40 stays at 40 after a potion, and the next
        // potion check finds the same need.
        calls.push_back("skill " + std::to_string(skill.dwID) + " on " + std::to_string(target));
        return !failing.contains(skill.dwID);
    }
    int BuffSeconds(std::uint32_t id) const override
    {
        const auto it = buffs.find(id);
        return it == buffs.end() ? 0 : it->second;
    }
    void CommandMove(int kind) override
    {
        // Only kind 0 changes the character, by clearing the walk flag and the move target. A
        // "move 1" is just recorded, so the walk flag and target position seen later are what the
        // helper itself wrote before the command.
        calls.push_back("move " + std::to_string(kind));
        if (kind == 0) {
            own.m_bTargetOrPosMove = 0;
            own.m_iMoveTarget = -1;
        }
    }
    void CommandEnableAttack(CPlayerBase& t) override
    {
        calls.push_back("attack " + std::to_string(t.m_iID));
        own.m_bAttackContinous = 1;
    }
    void CommandDisableAttack() override
    {
        // Silent when no attack is running, so "stop attack" in a recording also proves that one
        // was on. The case of the dead character expects "move 0" alone for this reason.
        if (!own.m_bAttackContinous)
            return;
        calls.push_back("stop attack");
        own.m_bAttackContinous = 0;
    }
    void CommandSitDown(bool limited, bool sit) override
    {
        // The suffix keeps the two forms apart: resting and getting up recovered use the limited
        // form, standing up to attack does not.
        calls.push_back(std::string(sit ? "sit" : "stand") + (limited ? " limited" : ""));
        own.m_eState = sit ? PSA_SIT : PSA_STAND;
    }
    void TargetSelect(CPlayerBase& t) override
    {
        calls.push_back("target " + std::to_string(t.m_iID));
        // Remembering the target lets the next frame find it selected, so "target" is expected
        // once per monster and not on each frame.
        own.m_iIDTarget = t.m_iID;
    }
    bool LootWindowOpen() const override { return lootOpen; }
    bool PickUpFirstItem() override
    {
        // A miss returns false and leaves no trace in calls. Tests therefore see a failed pick-up
        // as an empty frame, and notice it only by when the window closes.
        if (lootItems == 0)
            return false;
        --lootItems;
        calls.push_back("pick up");
        return true;
    }
    void CloseLootWindow() override
    {
        calls.push_back("close loot");
        lootOpen = false;
    }
    // Records the request but opens no window. A test that wants one sets lootOpen itself, and one
    // that doesn't plays a bundle that never opens.
    void OpenBundle(std::uint32_t id) override { calls.push_back("open bundle " + std::to_string(id)); }
    std::int32_t CountInBag(std::uint32_t id) const override
    {
        const auto it = bag.find(id);
        return it == bag.end() ? 0 : it->second;
    }
    int FreeBagSlots() const override { return freeSlots; }
    void SystemLine(const std::string& text, std::uint32_t) override { lines.push_back(text); }

    std::uint32_t now = 1000;
    bool inPlay = true;
    // Mutable because Own() is const yet hands out a pointer through which the helper and the
    // commands change the character.
    mutable CPlayerMySelf own;
    CPlayerOtherMgr others;
    std::set<std::int32_t> friendly;
    // With these defaults a monster at 3 or 4 m is attacked on the spot, while one at 9 or 12 m
    // also needs "move 1". A corpse is opened from within 2 x 0.5 + 5 = 6 m.
    float reach = 5.0f, radius = 0.5f;
    bool casting = false;
    std::set<std::uint32_t> failing;
    std::map<std::uint32_t, int> buffs;
    std::map<std::uint32_t, std::int32_t> bag;
    int freeSlots = 20;
    bool lootOpen = false;
    int lootItems = 0;
    Calls calls;
    std::vector<std::string> lines;
};

// The helper in its world, made afresh for each case of a table.
struct Scene {
    Scene()
    {
        CPlayerMySelf& own = world.own;
        own.m_iID = kOwnId;
        // With both maxima at 100, the HP and MP values set by the tests read directly as
        // percentages.
        own.m_iHP = own.m_iHPMax = 100;
        own.m_iMSP = own.m_iMSPMax = 100;
        // The global has to point at the same character as the fake world, so that code reading
        // either one sees the same state. The destructor clears it before the character goes away.
        OwnPlayer = &own;
        genie.SetWorld(&world);
        genie.SetVisibleQuiet(true);
    }
    ~Scene() { OwnPlayer = nullptr; }
    // OwnPlayer and the helper hold addresses of this object's members, so a copy would leave them
    // pointing into the original.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Declared before genie and so destroyed after it: the helper's pointer to its world stays
    // valid for as long as the helper exists.
    FakeWorld world;
    CUIGenie genie;
};

// Fixture shared by the tests against the fake world. It owns the skill table and one Scene at a
// time, and offers short accessors so that a case table's set-up can change whichever scene is
// current.
class GenieTick : public ::testing::Test {
public: // the case tables' set-ups reach the members

    void SetUp() override
    {
        // The four potion skills are the ones the potion items cast. The skill of kHpRow4 is left
        // out on purpose, for the case of a row whose skill is unknown.
        ASSERT_TRUE(fixtures::LoadRows(
            tables.Tables().Skills,
            {Skill(kSlash, "Slash", 7, 20), Skill(kCostly, "Meteor", 7, 0, 0, 500), Skill(kCure, "Cure", 1),
             Skill(kBlessing, "Blessing", 1, 0, 300), Skill(kShield, "Shield", 1), Skill(kHaste, "Haste", 1),
             Skill(kScrollSkill, "Scroll of speed", 1), BloodPact(), Skill(kAges, "Ages", 1, 0, 2000000000), Skill(490010, "Red potion", 1), Skill(500005, "Big red potion", 1),
             Skill(490063, "Great red potion", 1), Skill(490020, "Blue potion", 1)}));
        NewScene();
    }
    // A new world and helper, the clock at startMs.
    void NewScene(std::uint32_t startMs = 1000)
    {
        // The old scene must be gone before the new one is built. Assigning directly would
        // construct the new Scene first and then run the old destructor, which would null the
        // OwnPlayer the new one had just set.
        scene.reset();
        scene = std::make_unique<Scene>();
        scene->world.now = startMs;
    }

    // Looks the scene up on each call. References taken before NewScene() dangle after it, so
    // loops over cases fetch them again.
    FakeWorld& W() { return scene->world; }
    CUIGenie& G() { return scene->genie; }
    GenieSettings& S() { return G().Settings(); }
    CPlayerMySelf& Own() { return W().own; }
    void Start()
    {
        // The recordings are cleared after the start, so that what a test compares comes from its
        // frames and not from starting.
        G().Start();
        W().calls.clear();
        W().lines.clear();
    }
    // One frame after ms have passed; what the helper asked in it.
    Calls Tick(std::uint32_t ms = 0)
    {
        // Unsigned addition, so the clock runs through zero when it passes 32 bits, as the timer
        // tests need.
        W().now += ms;
        W().calls.clear();
        G().GenieTick();
        return W().calls;
    }
    CPlayerNPC* Monster(std::int32_t id, float x, float z, const char* name = "Boar")
    {
        auto npc = std::make_unique<CPlayerNPC>();
        npc->m_iID = id;
        npc->m_szName = name;
        npc->SetPosition({x, 0, z});
        // The world's character manager takes ownership; the returned pointer lets a case change
        // the monster after it was added.
        return W().others.AddNPC(std::move(npc));
    }
    CPlayerBase* Corpse(std::int32_t id, float x, float z, std::int32_t bundle)
    {
        auto c = std::make_unique<CPlayerNPC>();
        c->m_iID = id;
        c->m_eState = PSA_DEAD;
        // A bundle of 0 stands for a corpse with nothing to loot, which the helper passes over.
        c->m_iDroppedItemID = bundle;
        c->SetPosition({x, 0, z});
        // Taken before the move, since the unique_ptr is empty once the manager owns the corpse.
        CPlayerBase* raw = c.get();
        W().others.AddCorpse(std::move(c));
        return raw;
    }

    // Declared before scene, so the skill rows outlive the helper that looks them up.
    ScopedTextsTable tables{{}};
    std::unique_ptr<Scene> scene;
};

TEST_F(GenieTick, EachFrameDoesTheFirstDutyThatIsDueInItsOrderOfPriority)
{
    // One frame's worth of expectation: the set-up applied to a started helper, the requests in
    // their exact order, and the status shown afterwards.
    struct Case {
        const char* what;
        std::function<void(GenieTick&)> setup;
        Calls calls;
        std::string status;
        std::string line; // the last system line, when the helper stopped
    };
    const Case cases[] = {
        {"the own character died", [](GenieTick& t) { t.Own().m_eState = PSA_DEAD; }, {"move 0"}, "",
         "[Wf Helper] Stopped: your character died."},
        {"a full bag with StopWhenFull",
         [](GenieTick& t) {
             t.S().stopWhenFull = true;
             t.W().freeSlots = 0;
         },
         {"move 0"}, "", "[Wf Helper] Stopped: the inventory is full."},
        {"a full bag without it hunts on",
         [](GenieTick& t) {
             t.W().freeSlots = 0;
             t.Monster(20, 3, 0);
         },
         {"target 20", "attack 20"}, "Attacking Boar", ""},
        {"a potion never ends the frame",
         [](GenieTick& t) {
             // At 40 HP the potion is drunk, and the same frame still selects and attacks. The
             // heal in the next case returns before the monster is looked at.
             t.Own().m_iHP = 40;
             t.W().bag[kHpRow17] = 2;
             t.Monster(20, 3, 0);
         },
         {"skill 490010 on 1", "target 20", "attack 20"}, "Attacking Boar", ""},
        {"a heal ends the frame",
         [](GenieTick& t) {
             // One below the heal threshold of 60; the following case sits exactly on it and must
             // not heal. The slot used is the third, so empty slots before it have to be skipped.
             t.Own().m_iHP = 59;
             t.G().HealSlots()[2] = {int(kCure), 0, "c.dxt"};
             t.Monster(20, 3, 0);
         },
         {"skill 102001 on 1"}, "Healing: Cure", ""},
        {"no heal at the threshold",
         [](GenieTick& t) {
             t.Own().m_iHP = 60;
             t.G().HealSlots()[0] = {int(kCure), 0, "c.dxt"};
         },
         {}, "Searching for monsters...", ""},
        {"a buff ends the frame",
         [](GenieTick& t) {
             t.G().SupportSlots()[4] = {int(kBlessing), 0, "b.dxt"};
             t.Monster(20, 3, 0);
         },
         {"skill 103001 on 1"}, "Support: Blessing", ""},
        {"SupportMode off leaves the buffs",
         [](GenieTick& t) {
             t.S().supportMode = false;
             t.G().SupportSlots()[4] = {int(kBlessing), 0, "b.dxt"};
         },
         {}, "Searching for monsters...", ""},
        {"AttackMode off rests", [](GenieTick& t) {
             t.S().attackMode = false;
             t.S().rest = true;
             t.Own().m_iHP = 20;
             t.Monster(20, 3, 0);
         },
         {"sit limited"}, "Resting...", ""},
        {"the player's own target comes first",
         [](GenieTick& t) {
             // The selected wolf is 12 m away and the boar 3 m, so distance alone would choose the
             // boar. No "target" is expected because the wolf is already selected.
             t.Monster(20, 3, 0);
             t.Monster(21, 0, 12, "Wolf");
             t.Own().m_iIDTarget = 21;
         },
         {"attack 21", "move 1"}, "Attacking Wolf", ""},
        {"a friendly own target is passed over",
         [](GenieTick& t) {
             // The merchant is both the selected target and the nearest at 1 m, so only the
             // hostility check can lead to the boar.
             t.Monster(20, 3, 0);
             t.Monster(30, 1, 0, "Merchant");
             t.W().friendly.insert(30);
             t.Own().m_iIDTarget = 30;
         },
         {"target 20", "attack 20"}, "Attacking Boar", ""},
        {"equal distances go to the lower id",
         [](GenieTick& t) {
             // Both stand exactly 4 m away, in different directions. The higher id is added first,
             // so the result can't come from the order of adding.
             t.Monster(32, 4, 0, "Hare");
             t.Monster(31, 0, -4);
         },
         {"target 31", "attack 31"}, "Attacking Boar", ""},
        {"the nearest wins",
         [](GenieTick& t) {
             t.Monster(31, 0, -4);
             // 3.9 m against 4 m: the distance decides before the id, although the other monster
             // has the lower one.
             t.Monster(32, 3.9f, 0, "Hare");
         },
         {"target 32", "attack 32"}, "Attacking Hare", ""},
        {"beyond AttackRange nothing is searched",
         [](GenieTick& t) {
             t.S().attackRange = 10;
             t.S().returnToStart = false;
             t.Monster(20, 10.5f, 0);
         },
         {}, "Searching for monsters...", ""},
        {"beyond ActivityRange of the start nothing is searched",
         [](GenieTick& t) {
             // The start point was fixed at the origin by Start(), before this set-up ran. The
             // monster is only 3 m from the character but 11 m from the start, so it is left
             // alone, and at 8 m out the character walks back.
             t.S().activityRange = 10;
             t.Own().SetPosition({8, 0, 0});
             t.Monster(20, 11, 0);
         },
         {"move 1"}, "Returning to the start point", ""},
        {"only the listed names without TargetAll",
         [](GenieTick& t) {
             t.S().targetAll = false;
             t.G().Monsters() = {"Wolf"};
             t.Monster(20, 3, 0);
             t.Monster(21, 9, 0, "Wolf");
         },
         {"target 21", "attack 21", "move 1"}, "Attacking Wolf", ""},
        {"dying monsters are no targets",
         [](GenieTick& t) { t.Monster(20, 3, 0)->m_eState = PSA_DYING; },
         {}, "Searching for monsters...", ""},
        {"away from the start point it walks back",
         [](GenieTick& t) { t.Own().SetPosition({4.1f, 0, 0}); },
         {"move 1"}, "Returning to the start point", ""},
        {"4 m from the start point it rests",
         [](GenieTick& t) {
             // Exactly 4 m still counts as being back, while the 4.1 m of the case above starts
             // the walk. Here the helper goes on to the rest, which 29 MP calls for.
             t.Own().SetPosition({4, 0, 0});
             t.S().rest = true;
             t.Own().m_iMSP = 29;
         },
         {"sit limited"}, "Resting...", ""},
        {"sitting, it shows what it recovers",
         [](GenieTick& t) {
             t.S().rest = true;
             t.Own().m_eState = PSA_SIT;
             t.Own().m_iHP = 50;
         },
         {}, "Resting... HP 50%  MP 100%", ""},
        {"recovered, it stands up",
         [](GenieTick& t) {
             t.S().rest = true;
             t.Own().m_eState = PSA_SIT;
             // Recovered doesn't mean full: 98 of 100 is enough to get up, where the 50 HP of the
             // case before keeps the character sitting.
             t.Own().m_iMSP = 98;
         },
         {"stand limited"}, "Searching for monsters...", ""},
        {"sitting, it stands up to attack",
         [](GenieTick& t) {
             // The order matters: the character has to be on its feet before the attack is
             // switched on.
             t.Own().m_eState = PSA_SIT;
             t.Monster(20, 3, 0);
         },
         {"target 20", "stand", "attack 20"}, "Attacking Boar", ""},
        {"no rest without RecoveryMode",
         [](GenieTick& t) {
             t.S().recoveryMode = false;
             t.S().rest = true;
             t.Own().m_iMSP = 29;
         },
         {}, "Searching for monsters...", ""},
        {"no walk back without ReturnToStart",
         [](GenieTick& t) {
             t.S().returnToStart = false;
             t.Own().SetPosition({30, 0, 0});
         },
         {}, "Searching for monsters...", ""},
        {"a character without max HP counts as whole",
         [](GenieTick& t) {
             // A maximum of 0 gives no percentage to compute. It is read as whole, so neither the
             // potion nor the heal goes, and an HP of 0 alone isn't taken for death, which is read
             // from the state.
             t.Own().m_iHP = t.Own().m_iHPMax = 0;
             t.W().bag[kHpRow17] = 2;
             t.G().HealSlots()[0] = {int(kCure), 0, "c.dxt"};
         },
         {}, "Searching for monsters...", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        Start();
        ASSERT_TRUE(G().IsRunning());
        // Applied after the start, for two reasons: a dead character would be refused at Start(),
        // and moving the character earlier would move the start point along with it.
        c.setup(*this);
        EXPECT_EQ(Tick(), c.calls);
        EXPECT_EQ(G().Status(), c.status);
        // A case that names a system line is one in which the helper must have stopped; all others
        // must still be running.
        EXPECT_EQ(G().IsRunning(), c.line.empty());
        if (!c.line.empty()) {
            ASSERT_FALSE(W().lines.empty());
            EXPECT_EQ(W().lines.back(), c.line);
        }
    }
}

TEST_F(GenieTick, WithAttackModeOffItStillDrinksHealsBuffsAndLoots)
{
    S().attackMode = false;
    G().HealSlots()[0] = {int(kCure), 0, "c.dxt"};
    G().SupportSlots()[0] = {int(kBlessing), 0, "b.dxt"};
    W().bag[kHpRow17] = 5;
    Monster(20, 2, 0);
    Start();
    Own().m_iHP = 40;
    EXPECT_EQ(Tick(), (Calls{"skill 490010 on 1", "skill 102001 on 1"})) << "a potion, then the heal ends the frame";
    // Above both the potion and the heal thresholds, so the frame gets as far as the support
    // slots.
    Own().m_iHP = 90;
    EXPECT_EQ(Tick(100), (Calls{"skill 103001 on 1"}));
    // A loot window the player opened is emptied.
    W().lootOpen = true;
    W().lootItems = 1;
    EXPECT_EQ(Tick(100), Calls{"pick up"});
    EXPECT_EQ(G().Status(), "Looting...");
    // The pick-up after the last item finds nothing. This silent miss starts the 0.6 s after which
    // the window is closed.
    EXPECT_EQ(Tick(350), Calls{});
    EXPECT_EQ(Tick(600), Calls{"close loot"});
    EXPECT_EQ(Tick(16), Calls{}) << "nothing is attacked";
    EXPECT_EQ(G().Status(), "Attack mode is off");
}

TEST_F(GenieTick, WithoutBasicAttackTheApproachStopsAtNineTenthsOfTheShortestSkillRange)
{
    struct Case {
        const char* what;
        bool basicAttack;
        float meleeReach, distance;
        bool walks;
    };
    // The slash reaches 20 m, so the walk ends at 0.9 x 20 = 18 m. A melee reach longer than that
    // replaces it, so with 30 m the skill goes from 25 m. With the basic attack on, the 18 m play
    // no part and 17 m is still too far for a reach of 2.
    const Case cases[] = {
        {"far", false, 2, 25, true},
        {"just beyond 18 m", false, 2, 18.1f, true},
        {"at 18 m the skill goes", false, 2, 18, false},
        {"a longer melee reach counts", false, 30, 25, false},
        {"with the basic attack the melee reach alone", true, 2, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        S().basicAttack = c.basicAttack;
        W().reach = c.meleeReach;
        // A skill without a range does not shorten the approach.
        G().AttackSlots()[0] = {int(kCostly), 0, "m.dxt"};
        // Placed behind the costly skill, whose 500 MP the character's 100 can't pay, so the
        // helper has to go on to a later slot in the same frame.
        G().AttackSlots()[3] = {int(kSlash), 0, "s.dxt"};
        Monster(20, c.distance, 0);
        Start();
        const Calls first = Tick();
        const Calls attack = c.basicAttack ? Calls{"target 20", "attack 20"} : Calls{"target 20"};
        Calls expected = attack;
        // Walking and casting exclude each other in this frame: the skill waits until the approach
        // has ended.
        expected.push_back(c.walks ? "move 1" : "skill 101001 on 20");
        EXPECT_EQ(first, expected) << "the costly skill fails its MP check and is passed over";
        if (c.walks) {
            EXPECT_EQ(Tick(300), Calls{}) << "walking toward it already";
            // Arrived within reach while walking: the walk ends there and the skill goes.
            W().others.NPCs().at(20)->SetPosition({c.basicAttack ? 1.5f : 17.5f, 0, 0});
            // The stop has to come before the cast. 17.5 m is within the 18 m of the skill
            // approach, and 1.5 m within the melee reach of 2.
            EXPECT_EQ(Tick(300), (Calls{"move 0", "skill 101001 on 20"}));
        }
    }
}

TEST_F(GenieTick, AnHpPotionThatFailsEndsTheHpRowsButTheMpPotionIsStillTried)
{
    struct Case {
        const char* what;
        std::map<std::uint32_t, std::int32_t> bag;
        std::set<std::uint32_t> failing;
        int mp;
        Calls calls;
        std::uint32_t nextCheckMs;
    };
    // Rows are tried in table order, not in the order of the bag, so row 3 goes before row 5. One
    // successful drink, HP or MP, sets the next check 1000 ms ahead; a check without any success
    // comes again after 300 ms.
    const Case cases[] = {
        {"the first row in the bag", {{kHpRow5, 1}, {kHpRow3, 4}}, {}, 10, {"skill 500005 on 1"}, 1000},
        {"its cast fails: no other HP row", {{kHpRow5, 1}, {kHpRow3, 4}, {kMpRow1, 2}}, {500005}, 10,
         {"skill 500005 on 1", "skill 490020 on 1"}, 1000},
        {"both fail", {{kHpRow3, 4}, {kMpRow1, 2}}, {500005, 490020}, 10, {"skill 500005 on 1", "skill 490020 on 1"}, 300},
        {"a row whose skill is unknown is passed", {{kHpRow4, 3}, {kHpRow5, 1}}, {}, 100, {"skill 490063 on 1"}, 1000},
        {"nothing in the bag", {}, {}, 10, {}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        S().attackMode = false;
        W().bag = c.bag;
        W().failing = c.failing;
        Own().m_iHP = 40;
        Own().m_iMSP = c.mp;
        Start();
        EXPECT_EQ(Tick(), c.calls);
        W().failing.clear();
        // Gives the next check something it can surely drink, even where the bag was empty. The HP
        // is still 40, so a check that came too early would show.
        W().bag[kHpRow17] = 9;
        EXPECT_EQ(Tick(c.nextCheckMs - 1), Calls{}) << "not yet";
        EXPECT_FALSE(Tick(1).empty()) << "the next check";
    }
}

// The timers, with the clock started far from and just before its wrap.
class GenieTimers : public GenieTick, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(GenieTimers, SupportSlotsAreRecastByTheirCooldownOrBuffAndRetriedWhenTheyCannotGo)
{
    struct Case {
        const char* what;
        GenieSlot slot;
        std::function<void(GenieTick&)> setup;
        bool tried; // the first pass asks for the cast
        std::uint32_t againMs;
    };
    // The waits follow from the rows: 30 s of cooldown plus 1 s gives 31000 ms, and a buff of 60 s
    // less 4 s gives 56000. A buff of 12 s would give 8000, which the lower limit raises to 10000.
    const Case cases[] = {
        {"a cooldown of 30 s: recast after 31 s", {int(kBlessing), 0, "b"}, [](GenieTick&) {}, true, 31000},
        {"a buff of 60 s: recast 4 s before it ends", {int(kShield), 0, "s"}, [](GenieTick& t) { t.W().buffs[kShield] = 60; },
         true, 56000},
        {"at least every 10 s", {int(kHaste), 0, "h"}, [](GenieTick& t) { t.W().buffs[kHaste] = 12; }, true, 10000},
        {"a failed cast waits 2 s", {int(kBlessing), 0, "b"}, [](GenieTick& t) { t.W().failing.insert(kBlessing); },
         true, 2000},
        {"too little MP waits 2 s", {int(kCostly), 0, "m"}, [](GenieTick&) {}, false, 2000},
        {"an HP cost not below the own HP waits 2 s", {int(kBloodPact), 0, "p"}, [](GenieTick&) {}, false, 2000},
        {"a used-up item waits 5 s", {int(kScrollSkill), int(kScroll), "i"}, [](GenieTick&) {}, false, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene(GetParam());
        S().attackMode = false;
        G().SupportSlots()[3] = c.slot;
        c.setup(*this);
        Start();
        const std::string cast = "skill " + std::to_string(c.slot.skillId) + " on 1";
        EXPECT_EQ(Tick(), c.tried ? Calls{cast} : Calls{});
        W().bag[kScroll] = 1; // a used-up item back in the bag: the slot still waits
        W().failing.clear();
        // Removes every obstacle right after the first pass: 1000 MP pays the 500, and 101 HP
        // exceeds the cost of 100. From here on just the slot's own wait can hold the cast back.
        Own().m_iMSP = 1000;
        Own().m_iHP = Own().m_iHPMax = 101;
        // The support pass comes every 0.5 s; the slot waits for its own time.
        std::uint32_t passed = 0;
        // Steps through the passes that must stay empty. For a wait of 2000 ms these are 500, 1000
        // and 1500, and the final tick of 500 lands exactly on the due time.
        for (; passed + 500 < c.againMs; passed += 500)
            ASSERT_EQ(Tick(500), Calls{}) << passed + 500 << " ms";
        EXPECT_EQ(Tick(c.againMs - passed), Calls{cast}) << "at " << c.againMs << " ms";
    }
}

TEST_P(GenieTimers, APickUpEveryThirdOfASecondAndTheLootWindowClosesWhenItStopsYielding)
{
    Corpse(40, 1, 1, 77);
    Start();
    // The corpse is well within reach, so only the absence of a kill keeps it closed.
    EXPECT_EQ(Tick(), Calls{}) << "a corpse without a kill seen is not searched";
    Monster(20, 2, 0);
    EXPECT_EQ(Tick(300), (Calls{"target 20", "attack 20"}));
    // The attacked monster starting to die counts as the kill. The same frame ends the attack and
    // opens the corpse, which lies about 1.4 m away and needs no walk.
    W().others.NPCs().at(20)->m_eState = PSA_DYING;
    EXPECT_EQ(Tick(16), (Calls{"stop attack", "move 0", "open bundle 77"}));
    EXPECT_EQ(G().Status(), "Looting...");
    W().lootOpen = true;
    W().lootItems = 2;
    EXPECT_EQ(Tick(399), Calls{});
    // The first pick-up comes 400 ms after the bundle was opened, and the following ones 350 ms
    // apart.
    EXPECT_EQ(Tick(1), Calls{"pick up"});
    EXPECT_EQ(Tick(349), Calls{});
    EXPECT_EQ(Tick(1), Calls{"pick up"});
    // Nothing more: tried every 0.1 s, and given up 0.6 s after the first miss.
    EXPECT_EQ(Tick(350), Calls{});
    EXPECT_EQ(Tick(499), Calls{});
    // 499 + 101 = 600 ms after the first miss.
    EXPECT_EQ(Tick(101), Calls{"close loot"});
    EXPECT_FALSE(W().lootOpen);
    // The corpse was tried: the next frames hunt on.
    W().others.NPCs().at(20)->m_eState = PSA_DEAD;
    // Corpse 40 still lies there and the kill is recent, so an empty frame shows that a corpse
    // already tried isn't opened again.
    EXPECT_EQ(Tick(16), Calls{});
    EXPECT_EQ(G().Status(), "Searching for monsters...");
}

// The second start lies 3001 ms before the clock returns to zero. Waits of 5 s and longer begin on
// one side of the wrap and end on the other.
INSTANTIATE_TEST_SUITE_P(Clock, GenieTimers, ::testing::Values(1000u, 0xFFFFFFFFu - 3000u));

TEST_F(GenieTick, TheNearestCorpseOfTheAreaIsWalkedToAndOpenedOnceWithinFourSecondsOfAKill)
{
    S().activityRange = 20;
    S().returnToStart = false;
    Monster(20, 2, 0);
    Start();
    Tick();
    // The target disappears without having been seen dying, and this too must count as a kill.
    W().others.DeleteNPC(20); // gone from view
    Corpse(41, 12, 0, 91);
    Corpse(42, 0, 12, 92);    // as near: the lower id goes first
    Corpse(43, 0, 2, 0);      // no bundle
    Corpse(44, 0, -21, 94);   // outside the area
    EXPECT_EQ(Tick(16), (Calls{"stop attack", "move 1"}));
    EXPECT_EQ(G().Status(), "Going to loot");
    // Corpse 41 and not 42, both 12 m away. The fake doesn't fill in this position, so it shows
    // where the helper meant to go.
    EXPECT_EQ(Own().m_vTargetPos, (__Vector3{12, 0, 0}));
    EXPECT_EQ(Tick(16), Calls{}) << "walking there";
    Own().SetPosition({5.9f, 0, 0}); // 2 x radius + 5 away: still going
    EXPECT_EQ(Tick(16), Calls{});
    // Leaves 5.9 m to the corpse, just inside the 6 m limit; the position before left 6.1 m.
    Own().SetPosition({6.1f, 0, 0});
    EXPECT_EQ(Tick(16), (Calls{"move 0", "open bundle 91"}));
    EXPECT_GE(W().others.Corpses().at(41)->m_fTimeDead, 80.0f) << "kept until looted";
    // The window never opened: the next corpse within the four seconds.
    EXPECT_EQ(Tick(16), Calls{"move 1"});
    // 4 m from corpse 42, so it is opened without further walking.
    Own().SetPosition({0, 0, 8});
    EXPECT_EQ(Tick(16), (Calls{"move 0", "open bundle 92"}));
    EXPECT_EQ(Tick(4000), Calls{}) << "after four seconds no corpse is searched";
    EXPECT_EQ(G().Status(), "Searching for monsters...");
}

TEST_F(GenieTick, ASupportRecastLeftUncheckedForMonthsIsNotTakenForOneAhead)
{
    G().SupportSlots()[0] = {int(kBlessing), 0, "b"};
    Start();
    EXPECT_EQ(Tick(), Calls{"skill 103001 on 1"});
    // The recast is due 31 s after the cast, but with support off the slot isn't looked at and its
    // due time grows old.
    S().supportMode = false;
    // The frames go on while the slot is not looked at; 25 days on the difference alone would say the
    // recast lies ahead.
    for (std::uint32_t t = 0; t < 25u * 24 * 3600 * 1000; t += 3600u * 1000)
        Tick(3600u * 1000);
    // 25 days are 2,160,000,000 ms, more than the 2,147,483,648 at which a signed 32-bit
    // difference changes sign. The long overdue recast must still be recognised as due.
    S().supportMode = true;
    EXPECT_EQ(Tick(500), Calls{"skill 103001 on 1"});
}

TEST_F(GenieTick, ACooldownTooLongForTheTickWaitsTenDays)
{
    // 2e9 tenths of a second: far beyond what 32 bits of milliseconds hold.
    G().SupportSlots()[0] = {int(kAges), 0, "a"};
    S().attackMode = false;
    Start();
    EXPECT_EQ(Tick(), Calls{"skill 101004 on 1"});
    const std::uint32_t hour = 3600u * 1000;
    // 239 empty hours; the cast comes with the 240th, at exactly ten days. That is 864,000,000 ms,
    // which a signed 32-bit difference can still hold.
    for (int h = 0; h < 10 * 24 - 1; ++h)
        ASSERT_EQ(Tick(hour), Calls{}) << h;
    EXPECT_EQ(Tick(hour), Calls{"skill 101004 on 1"});
}

TEST_F(GenieTick, StartAndStopTellTheirReasonAndAStartWhileDeadIsRefused)
{
    Own().m_eState = PSA_DEAD;
    G().Start();
    EXPECT_FALSE(G().IsRunning());
    EXPECT_EQ(W().lines, std::vector<std::string>{"[Wf Helper] You cannot start while dead."});
    Own().m_eState = PSA_STAND;
    G().Start();
    EXPECT_TRUE(G().IsRunning());
    // Shown between the start and the first frame, which replaces it with what the helper is
    // doing.
    EXPECT_EQ(G().Status(), "Starting...");
    Monster(20, 9, 0);
    EXPECT_EQ(Tick(), (Calls{"target 20", "attack 20", "move 1"}));
    W().calls.clear();
    // The reason is appended to a fixed "Stopped: " prefix. Stopping also ends the attack and the
    // walk under way, so the character doesn't carry on alone.
    G().Stop("stopped by you.");
    EXPECT_EQ(W().calls, (Calls{"stop attack", "move 0"}));
    EXPECT_FALSE(Own().m_bTargetOrPosMove);
    EXPECT_EQ(W().lines.back(), "[Wf Helper] Stopped: stopped by you.");
    EXPECT_EQ(G().Status(), "");
    EXPECT_EQ(Tick(), Calls{}) << "stopped";
    G().SetVisibleQuiet(false);
    // The frame call restores the visibility even though the helper is stopped.
    Tick();
    EXPECT_TRUE(G().IsVisible()) << "the launcher cannot be hidden";
    W().inPlay = false;
    G().Start();
    EXPECT_FALSE(G().IsRunning()) << "nothing outside play";
}

// Play's adapter: the helper asks the real loot window, which keeps its own queue of pick-ups.
class GenieInPlay : public exchange::Fixture {};

TEST_F(GenieInPlay, TheHelpersPickUpGoesThroughTheLootWindowAndLeavesAnotherWindowsPendingMove)
{
    using namespace exchange;
    CUIDroppedItemDlg loot;
    SetUpLoot(loot);
    host.exists = true;
    loot.SetVisible(true);
    loot.AddToItemTable(std::int32_t(item_rows::kArrows), 5, 2);
    loot.InitIconUpdate();

    // The inventory waits for the answer to a move of its own.
    ItemSlot moving;
    // PendingIconMove is global and shared by the item windows, so a pick-up that used it would
    // overwrite the inventory's move and its answer would be applied to the wrong one.
    PendingIconMove.moved = &moving;
    PendingIconMove.movedFrom = {WndKindInventory, 2, 3};
    PendingIconMove.movedTo = {WndKindInventory, 2, 7};

    // No SetWorld() here, so this helper works through its default world, the adapter used in
    // play.
    CUIGenie genie;
    // Leaves looting as the duty under test: no potion, heal or buff can send a message of its
    // own.
    genie.Settings().recoveryMode = genie.Settings().supportMode = false;
    genie.Start();
    ASSERT_TRUE(genie.IsRunning());
    genie.GenieTick();
    EXPECT_EQ(Last(), Le().U8(0x26).U32(4242).U32(item_rows::kArrows).b);
    // The loot window counts the request in its own queue, which is what lets the global move
    // below stay untouched.
    EXPECT_EQ(loot.OutstandingPickUps(), 1u);
    EXPECT_EQ(PendingIconMove.moved, &moving);
    EXPECT_EQ(PendingIconMove.movedFrom.wndKind, WndKindInventory);
    EXPECT_EQ(PendingIconMove.movedTo.slot, 7);
    // The global holds the address of the local slot, which ends with this test; left set, it
    // would dangle into the next one.
    PendingIconMove = {};
}

} // namespace
