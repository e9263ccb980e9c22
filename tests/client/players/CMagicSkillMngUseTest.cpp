// Using skills of the own player: target kinds, ranges, cooldowns, instant, delayed, timed and area starts,
// releases and cancels, projectile serials. The skill packets are compared byte for byte with the layout.
#include "client/players/CMagicSkillMng.h"

#include "tests/client/players/SkillTestKit.h"
#include "tools/testserver/PlayPackets.h"

#include <cmath>
#include <gtest/gtest.h>

namespace play = testserver::play;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The own player's id, which stands as the caster in each packet expected below.
constexpr std::int16_t kOwn = 1;

// Frames of the frame update, each FrameTime long.
void Frames(CMagicSkillMng& mng, int n)
{
    for (int i = 0; i < n; ++i)
        mng.Tick();
}

// The skill has neither a cast animation nor a cast time, so UseSkill sends the effect packet in
// the same call. Its cooldown goes into the quick map, and a use is refused while the entry is
// there.
TEST(SkillUse, AnInstantSkillGoesOutAndWaitsForItsQuickCooldown)
{
    SkillKit s;
    // The arguments are id, skill type, target kind, and then, where given, cast animation and
    // cast time in tenths of a second.
    __TABLE_UPC_SKILL skill = SkillKit::Skill(101, 0, 1);
    TableCol::SkillCooldown(skill) = 5; // half a second
    s.skills = {skill};
    CMagicSkillMng& mng = s.Manager();
    s.kit.own.m_bStun = 1; // casting state does not matter without a cast animation

    EXPECT_TRUE(mng.UseSkill(-1, s.Row(101)));
    // Kind 1 needs no target: -1 goes in and the own player's id goes out as the target.
    EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillEffecting(101, kOwn, kOwn)}));
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{"T4402 skill101"}));
    EXPECT_EQ(mng.QuickCooldowns().at(101), 0.5f);
    EXPECT_TRUE(mng.Cooldowns().empty());
    EXPECT_FALSE(mng.UseSkill(-1, s.Row(101)));

    // Five frames of 0.1 s would cover the 0.5 s cooldown. The sixth keeps the test from hanging
    // on a rounding remainder after the fifth.
    Frames(mng, 6); // 0.6 s
    EXPECT_TRUE(mng.QuickCooldowns().empty());
    EXPECT_TRUE(mng.UseSkill(-1, s.Row(101)));
    EXPECT_EQ(s.SkillPackets().size(), 2u);
}

// Each row pairs a target kind with one target and checks both the return value and the packet. A
// refused use must send nothing at all, because the caller only learns of the refusal through the
// return value.
TEST(SkillUse, TargetKindsChooseWhoTheSkillGoesTo)
{
    struct Case {
        const char* name;
        int kind;
        // -1 means no target. 99 in the last "any" row is an id that no character in the kit has,
        // and it is refused just like a missing target.
        int targetId;           // 20 an enemy user, 21 a friendly user, 30 an NPC, 22 a dead friend
        bool used;
        // The marker for "nothing" is -2 and not -1, because -1 is a real target value in packets:
        // an area skill is sent with it.
        std::int16_t sentTarget; // -2: nothing sent
    } cases[] = {
        {"self", 1, 20, true, kOwn},
        {"self or friend without target", 2, -1, true, kOwn},
        {"self or friend on a friend", 2, 21, true, 21},
        {"self or friend on an enemy", 2, 20, false, -2},
        {"friend", 3, 21, true, 21},
        {"friend without target", 3, -1, false, -2},
        {"NPC", 5, 30, true, 30},
        {"NPC kind on a user", 5, 20, false, -2},
        {"enemy", 7, 20, true, 20},
        {"enemy kind on a friend", 7, 21, false, -2},
        {"any", 8, 21, true, 21},
        {"any without target", 8, 99, false, -2},
        {"fallen friend", 25, 22, true, 22},
        {"fallen friend alive", 25, 21, false, -2},
        {"unknown kind", 9, 20, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new kit for each row, so that no cooldown, cast state or recorded packet of one row
        // reaches the next.
        SkillKit s;
        // Nation 2 makes user 20 an enemy. User 21 keeps the kit's nation and counts as a friend.
        s.kit.AddUser(20, {1, 0, 0})->m_eNation = 2;
        s.kit.AddUser(21, {0, 0, 1});
        s.kit.AddUser(22, {1, 0, 1})->m_eState = PSA_DEAD;
        s.kit.AddNPC(30, {-1, 0, 0});
        __TABLE_UPC_SKILL skill = SkillKit::Skill(5, 0, c.kind);
        // The targets stand less than 2 away, so with a range of 20 only the target kind can cause
        // a refusal.
        TableCol::SkillRange(skill) = 20;
        s.skills = {skill};
        CMagicSkillMng& mng = s.Manager();
        EXPECT_EQ(mng.UseSkill(c.targetId, s.Row(5)), c.used);
        const auto sent = s.SkillPackets();
        if (c.sentTarget == -2)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<Bytes>{play::SkillEffecting(5, kOwn, c.sentTarget)}));
    }
}

// Kind 4 looks at the target first: a party member is taken as it is. For a stranger the selected
// member steps in, and with nobody selected the use is refused. With neither a target nor a
// selection the skill falls back to the own player.
TEST(SkillUse, PartySkillsGoToTheChosenMember)
{
    struct Case {
        const char* name;
        std::int32_t selected;
        bool inParty;
        std::int32_t targetId;
        bool used;
        std::int16_t sentTarget;
    } cases[] = {
        {"a member as target", -1, true, 21, true, 21},
        {"no selection, no target: the own player", -1, false, -1, true, kOwn},
        {"a stranger as target with a selected member", 40, false, 21, true, 40},
        {"a stranger as target, nobody selected", -1, false, 21, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillKit s;
        s.kit.AddUser(21, {0, 0, 1});
        // The selection is an id, -1 for nobody. Id 40 belongs to no character added here, yet it
        // is sent as the target, so the selected member need not be present as a character.
        s.proc.selectedMember = c.selected;
        if (c.inParty)
            s.proc.party = {21};
        __TABLE_UPC_SKILL skill = SkillKit::Skill(6, 0, 4);
        TableCol::SkillRange(skill) = 20;
        s.skills = {skill};
        CMagicSkillMng& mng = s.Manager();
        EXPECT_EQ(mng.UseSkill(c.targetId, s.Row(6)), c.used);
        const auto sent = s.SkillPackets();
        if (c.sentTarget == -2)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<Bytes>{play::SkillEffecting(6, kOwn, c.sentTarget)}));
    }
}

// CheckRange is called directly with a position and a bonus, without using a skill. The skill type
// decides where the reach comes from: the skill row, the weapon held, or the weapon scaled by an
// archery row.
TEST(SkillUse, RangesOfSkillsMeleeAndArchery)
{
    SkillKit s;
    // Types in order: 3 takes the range of the skill row, 1 is melee, 2 is archery. No range is
    // set for the melee skill and the arrow, which leaves the weapon to decide.
    __TABLE_UPC_SKILL ranged = SkillKit::Skill(1, 3, 7), melee = SkillKit::Skill(2, 1, 7), arrow = SkillKit::Skill(3, 2, 7),
                      noRow = SkillKit::Skill(4, 2, 7);
    TableCol::SkillRange(ranged) = 10;
    TableCol::SkillRange(noRow) = 10;
    __TABLE_UPC_SKILL_TYPE_2 a;
    // An archery row belongs to the skill with the same id, here the arrow. Skill 4 gets none on
    // purpose.
    a.dwID = 3;
    TableCol::ArcheryRangePercent(a) = 150;
    s.archery = {a};
    s.skills = {ranged, melee, arrow, noRow};
    CMagicSkillMng& mng = s.Manager();
    const auto at = [](float d) { return __Vector3{0, 0, d}; };

    // A target 12 away for range 10 with both radii 0.5: the bonus is 2.0 and 12 is within 10 + 2 + 1.
    EXPECT_TRUE(mng.CheckRange(s.Row(1), at(12.0f), 2.0f));
    // 13 is exactly 10 + 2 + 1 and still accepted: the limit itself is in range.
    EXPECT_TRUE(mng.CheckRange(s.Row(1), at(13.0f), 2.0f));
    EXPECT_FALSE(mng.CheckRange(s.Row(1), at(13.1f), 2.0f));
    // One message after three checks: only the refused one reports, so CheckRange is not free of
    // side effects when it fails.
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{"T4009 skill1"}));

    // Melee: the right-hand weapon's reach (tenths).
    EXPECT_FALSE(mng.CheckRange(s.Row(2), at(2.0f), 0.0f));
    // Plug 0 is the right hand, 21 the item kind and 15 the reach in tenths. The limit becomes 1.5
    // plus the two radii, 2.5, which the next two lines test from both sides.
    s.Hold(s.kit.own, 0, 21, 15);
    EXPECT_TRUE(mng.CheckRange(s.Row(2), at(2.5f), 0.0f));
    EXPECT_FALSE(mng.CheckRange(s.Row(2), at(2.6f), 0.0f));

    // Archery: the range percent of the bow's reach (the left hand first).
    s.Hold(s.kit.own, 1, 70, 60);
    // The percentage applies to the whole sum and not to the reach alone: 1.5 * (6 + 0 + 1) =
    // 10.5. Scaling only the reach would give 9 + 1 = 10 and refuse this target.
    EXPECT_TRUE(mng.CheckRange(s.Row(3), at(10.5f), 0.0f)); // 150% of 6 + 0 + 1
    EXPECT_FALSE(mng.CheckRange(s.Row(3), at(10.6f), 0.0f));
    // Without its archery row an archery skill is refused, its own range notwithstanding.
    EXPECT_FALSE(mng.CheckRange(s.Row(4), at(1.0f), 0.0f));
}

// A skill with a cast animation runs in two steps. UseSkill sends the casting packet and puts the
// player in the casting state; a later Tick sees that the cast time is reached and releases it.
// Projectile serial, cooldown, lock and message belong to the second step.
TEST(SkillUse, ATimedCastReleasesItsProjectileAfterTheCastTime)
{
    SkillKit s;
    CPlayerOther* enemy = s.kit.AddUser(20, {0, 0, 4});
    enemy->m_eNation = 2;
    __TABLE_UPC_SKILL bolt = SkillKit::Skill(300, 3, 7, 5, 20); // 2 s
    TableCol::SkillRange(bolt) = 20;
    TableCol::SkillCastingEffect(bolt) = 900;
    // Two joints are packed in one number: 3007 % 1000 = 7 comes first, then 3007 / 1000 = 3.
    TableCol::SkillCastingEffectJoints(bolt) = 3007; // joints 7 and 3
    TableCol::SkillFlyingEffect(bolt) = 901;
    TableCol::SkillReleaseEffect(bolt) = 902;
    TableCol::SkillReleaseEffectJoint(bolt) = 4;
    TableCol::SkillReleaseAnimation(bolt) = 6;
    TableCol::SkillCooldown(bolt) = 30;
    s.skills = {bolt};
    CMagicSkillMng& mng = s.Manager();
    CPlayerMySelf& me = s.kit.own;

    ASSERT_TRUE(mng.UseSkill(20, s.Row(300)));
    EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillCasting(300, kOwn, 20)}));
    EXPECT_EQ(me.m_iCastingSkill, 300);
    EXPECT_EQ(me.m_eState, PSA_CASTING);
    EXPECT_EQ(me.m_iMagicAni, 5);
    EXPECT_EQ(me.m_iIDTarget, 20);
    EXPECT_TRUE(mng.IsCasting());
    // Effects on the caster get negative indices: -1 and -2 for the two casting joints, and -3 for
    // the release effect further down. Projectiles use their serial as index and serials start at
    // 0, so the two groups cannot meet.
    EXPECT_EQ(s.kit.host.aimed, (std::vector<RecordingPlayerHost::Aimed>{{kOwn, 7, 900, kOwn, 7, -1, -1},
                                                                           {kOwn, 3, 900, kOwn, 3, -2, -1}}));
    // The order matters here: the player stands up and reports its stop before the cast goes on,
    // since movement would cancel it.
    EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"stand up", "move 0 report", "battle music"}));
    EXPECT_TRUE(mng.Cooldowns().empty()); // it starts with the release
    // A running cast refuses another use, even though no cooldown has been entered yet.
    EXPECT_FALSE(mng.UseSkill(20, s.Row(300)));

    // The elapsed cast time is set by hand instead of being played through. 1.9 is short of the 2
    // s the skill needs, so this Tick must leave the cast alone.
    me.m_fCastingTime = 1.9f;
    mng.Tick();
    EXPECT_EQ(me.m_iCastingSkill, 300);
    // Cleared so that the comparisons after the release see only what the release itself did.
    s.kit.host.aimed.clear();
    s.kit.host.stopped.clear();
    // Reaching the cast time exactly is enough for the release.
    me.m_fCastingTime = 2.0f;
    mng.Tick();
    EXPECT_EQ(me.m_iCastingSkill, -1);
    const auto sent = s.SkillPackets();
    ASSERT_EQ(sent.size(), 2u);
    // The last number is the projectile's serial. The first single projectile gets 0, and the
    // manager remembers which skill it belongs to.
    EXPECT_EQ(sent[1], play::SkillFlying(300, kOwn, 20, 0, 0, 0, 0));
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(0), 300);
    // The lock and the cooldown both show their full values after the releasing Tick, so that
    // frame takes nothing off them.
    EXPECT_FLOAT_EQ(mng.CastLock(), 0.3f);
    EXPECT_FLOAT_EQ(mng.Cooldowns().at(300), 3.0f);
    EXPECT_EQ(me.m_iMagicAni, 6);
    // The projectile leaves from joint 7, the first casting joint, and flies at target 20 under
    // index 0, its serial. The release effect stays on the caster at joint 4.
    EXPECT_EQ(s.kit.host.aimed, (std::vector<RecordingPlayerHost::Aimed>{{kOwn, 7, 901, 20, 0, 0, 1},
                                                                           {kOwn, 4, 902, kOwn, 4, -3, -1}}));
    // The casting effects share the id 900, so each is stopped by its own index.
    EXPECT_EQ(s.kit.host.stopped, (std::vector<RecordingPlayerHost::Stopped>{{kOwn, 900, -1, true}, {kOwn, 900, -2, true}}));
    EXPECT_EQ(s.Messages().back(), "T4402 skill300");
}

// Tick watches the move state and the action state during a cast, and a change in either one
// cancels it. The cancel tells the server with a fail packet and clears the casting skill.
TEST(SkillUse, ACastIsCancelledWhenThePlayerMovesOrLeavesTheCastingState)
{
    SkillKit s;
    s.kit.AddUser(20, {0, 0, 4})->m_eNation = 2;
    __TABLE_UPC_SKILL bolt = SkillKit::Skill(300, 3, 7, 5, 20);
    TableCol::SkillRange(bolt) = 20;
    s.skills = {bolt};
    CMagicSkillMng& mng = s.Manager();
    // Pass 0 starts walking, pass 1 leaves the casting state while standing still. The second pass
    // also shows that a cancelled cast can be started again at once.
    for (int way = 0; way < 2; ++way) {
        ASSERT_TRUE(mng.UseSkill(20, s.Row(300)));
        if (way == 0)
            s.kit.own.m_eStateMove = PSM_WALK;
        else
            s.kit.own.Action(PSA_STAND, true, nullptr, true);
        mng.Tick();
        // The fail packet names the own player as its target, not the enemy the cast was aimed at.
        EXPECT_EQ(s.SkillPackets().back(), play::SkillFail(300, kOwn, kOwn, -100));
        EXPECT_EQ(s.kit.own.m_iCastingSkill, -1);
        EXPECT_FLOAT_EQ(mng.CastLock(), 0.0f); // a cancel sets no lock
        // Both states are put back, or the walk from pass 0 would disturb the cast of pass 1.
        s.kit.own.m_eStateMove = PSM_STOP;
        s.kit.own.Action(PSA_STAND, true, nullptr, true);
    }
}

TEST(SkillUse, AMeleeSkillPlaysItsAnimationsAndHitsAtOnce)
{
    SkillKit s;
    s.kit.AddUser(20, {0, 0, 1})->m_eNation = 2;
    __TABLE_UPC_SKILL cut = SkillKit::Skill(400, 1, 7);
    TableCol::SkillRange(cut) = 3;
    __TABLE_UPC_SKILL_TYPE_1 m;
    // The melee row is found by the skill's id, so both ids have to match.
    m.dwID = 400;
    TableCol::MeleeAnimationCount(m) = 3;
    TableCol::MeleeAnimation(m, 0) = 40;
    TableCol::MeleeAnimation(m, 1) = 41;
    TableCol::MeleeAnimation(m, 2) = 42;
    s.melee = {m};
    s.skills = {cut};
    CMagicSkillMng& mng = s.Manager();
    ASSERT_TRUE(mng.UseSkill(20, s.Row(400)));
    // The three numbers after the target are the melee position. They are the same for the target
    // at distance 2 in the release tests, so they do not follow where the target stands.
    EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillEffecting(400, kOwn, 20, 1, 1, 0)}));
    // The first animation of the row starts at once and the others wait in the queue in row order.
    EXPECT_EQ(s.kit.own.Model().Animation(), 40);
    EXPECT_EQ(s.kit.own.AnimationQueue(), (std::deque<std::int16_t>{41, 42}));
    EXPECT_EQ(mng.CastTargetID(), 20);
}

// A cast time without a cast animation (-1) makes a delayed skill. UseSkill only arms it, with its
// target and delay, and Tick counts down and sends it. The player does not enter a cast for it.
TEST(SkillUse, ADelayedSkillGoesOutWhenItsDelayRunsOut)
{
    SkillKit s;
    s.kit.AddUser(20, {0, 0, 1})->m_eNation = 2;
    __TABLE_UPC_SKILL trap = SkillKit::Skill(500, 3, 7, -1, 3); // 0.3 s
    TableCol::SkillRange(trap) = 5;
    TableCol::SkillCooldown(trap) = 10;
    s.skills = {trap};
    CMagicSkillMng& mng = s.Manager();
    ASSERT_TRUE(mng.UseSkill(20, s.Row(500)));
    EXPECT_TRUE(mng.DelayedSkillArmed());
    EXPECT_FLOAT_EQ(mng.DelayedSkillDelay(), 0.3f);
    EXPECT_EQ(mng.DelayedTargetID(), 20);
    // The cooldown starts when the skill is armed, not when it goes out: 10 tenths are 1 s.
    EXPECT_FLOAT_EQ(mng.QuickCooldowns().at(500), 1.0f);
    EXPECT_TRUE(s.SkillPackets().empty());
    // 0.3 s less three frames of 0.1 s leaves about nothing, yet the skill is still held back. It
    // goes out on the frame after the delay has run out, the fourth.
    Frames(mng, 3);
    EXPECT_TRUE(s.SkillPackets().empty());
    mng.Tick();
    EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillEffecting(500, kOwn, 20)}));
    EXPECT_FALSE(mng.DelayedSkillArmed());
    EXPECT_EQ(mng.DelayedTargetID(), -1);
    EXPECT_EQ(s.Messages().back(), "T4402 skill500");
}

// For this skill UseSkill sends nothing. It enters the choosing mode and creates the marker and
// the ring, which Tick then grows, turns and moves. Once the mode is set to confirmed, the next
// Tick starts the skill at the ground point and removes the ring.
TEST(SkillUse, AnAreaSkillShowsItsRingAndStartsWhereThePointIsConfirmed)
{
    SkillKit s;
    s.world.slopeX = 0.1f;
    s.proc.groundPoint = {4, 0.4f, 3};
    __TABLE_UPC_SKILL rain = SkillKit::Skill(600, 7, 10);
    TableCol::SkillRange(rain) = 20;
    __TABLE_UPC_SKILL_TYPE_7 area;
    area.dwID = 600;
    TableCol::AreaRadius(area) = 4;
    s.areas = {area};
    s.skills = {rain};
    CMagicSkillMng& mng = s.Manager();

    ASSERT_TRUE(mng.UseSkill(-1, s.Row(600)));
    EXPECT_EQ(mng.m_iMyRegionTargetMode, CMagicSkillMng::AREA_CHOOSING);
    EXPECT_EQ(mng.AreaMarkerEffect(), 10039);
    // The ring size is one less than the area radius of 4, which the growth below makes up for.
    EXPECT_FLOAT_EQ(mng.RingSize(), 3.0f);
    // One marker and eight ring pieces. The pieces share an effect id but have consecutive
    // indices, so that each can be moved on its own.
    ASSERT_EQ(s.kit.host.effects.size(), 9u);
    EXPECT_EQ(s.kit.host.effects[0].fxId, 10039);
    EXPECT_EQ(s.kit.host.effects[0].index, 10039);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.kit.host.effects[std::size_t(1 + i)].fxId, 30002);
        EXPECT_EQ(s.kit.host.effects[std::size_t(1 + i)].index, 30002 + i);
    }
    EXPECT_TRUE(s.SkillPackets().empty());

    // The radius grows by 1 a frame. After three frames it equals the ring size of 3, which is not
    // yet past it, so the fourth frame takes it to 4, the real area radius, and the fifth leaves
    // it there.
    Frames(mng, 3);
    EXPECT_FLOAT_EQ(mng.RingRadius(), 3.0f);
    Frames(mng, 2);
    EXPECT_FLOAT_EQ(mng.RingRadius(), 4.0f); // it stops once past the ring's size
    // The ring keeps turning after it has stopped growing: all five frames count, at 0.87266463
    // radians (50 degrees) a second.
    EXPECT_NEAR(mng.RingAngle(), 5 * 0.1f * 0.87266463f, 1e-5f);
    // The last placement: eight points on the circle around the ground point, on the ground.
    const auto& moved = s.kit.host.retargeted;
    // Five frames times eight ring pieces. The last eight entries are therefore the latest
    // placement.
    ASSERT_EQ(moved.size(), 40u);
    for (int i = 0; i < 8; ++i) {
        const auto& e = moved[moved.size() - 8 + std::size_t(i)];
        EXPECT_EQ(e.index, 30002 + i);
        // The pieces stand 45 degrees apart (0.7853982 radians), and the common ring angle is
        // added to each.
        const float a = float(i) * 0.7853982f + mng.RingAngle();
        EXPECT_NEAR(e.target.x, 4 + std::cos(a) * 4.0f, 1e-4f);
        EXPECT_NEAR(e.target.z, 3 + std::sin(a) * 4.0f, 1e-4f);
        // Every piece has the height of the chosen point, 0.4, whatever its own x is.
        EXPECT_NEAR(e.target.y, 0.4f, 1e-5f);
    }

    // The test confirms the point by writing the mode itself. The manager reacts only in the next
    // Tick.
    mng.m_iMyRegionTargetMode = CMagicSkillMng::AREA_CONFIRMED;
    mng.Tick();
    EXPECT_EQ(mng.m_iMyRegionTargetMode, CMagicSkillMng::AREA_NONE);
    EXPECT_EQ(mng.RingSize(), -1.0f);
    // An area start has no target, hence -1, and carries the ground point in whole numbers: (4,
    // 0.4, 3) is sent as 4, 0, 3.
    EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillEffecting(600, kOwn, -1, 4, 0, 3)}));
    EXPECT_TRUE(mng.QuickCooldowns().empty()); // an instant ground skill starts no cooldown
    int ringStops = 0;
    for (const auto& st : s.kit.host.stopped)
        ringStops += st.fxId == 30002 && st.immediate;
    // At least eight, since a piece may be stopped more than once. What counts is that no fewer
    // stops than pieces were asked for.
    EXPECT_GE(ringStops, 8);
}

// Tick handles the confirmed area point and the delayed skill in the same frame. A refused area
// start must not end the Tick early, or the delayed skill would lose a frame of its countdown.
TEST(SkillUse, AnAreaPointOutOfRangeDoesNotHoldTheDelayedSkillBack)
{
    SkillKit s;
    s.kit.AddUser(20, {0, 0, 1})->m_eNation = 2;
    s.proc.groundPoint = {40, 0, 30};
    __TABLE_UPC_SKILL rain = SkillKit::Skill(600, 7, 10), trap = SkillKit::Skill(500, 3, 7, -1, 3); // 0.3 s
    TableCol::SkillRange(rain) = 5;
    TableCol::SkillRange(trap) = 5;
    __TABLE_UPC_SKILL_TYPE_7 area;
    area.dwID = 600;
    TableCol::AreaRadius(area) = 4;
    s.areas = {area};
    s.skills = {rain, trap};
    CMagicSkillMng& mng = s.Manager();
    ASSERT_TRUE(mng.UseSkill(-1, s.Row(600)));
    // Choosing an area point does not block other skills: the trap is armed while the ring is
    // still shown.
    ASSERT_TRUE(mng.UseSkill(20, s.Row(500)));
    ASSERT_TRUE(mng.DelayedSkillArmed());
    // The point (40, 0, 30) is 50 from the player, far beyond the range of 5. The choosing mode
    // ends all the same, so the player has to use the skill again.
    mng.m_iMyRegionTargetMode = CMagicSkillMng::AREA_CONFIRMED; // the point chosen, 50 away
    mng.Tick();
    EXPECT_EQ(mng.m_iMyRegionTargetMode, CMagicSkillMng::AREA_NONE);
    EXPECT_TRUE(s.SkillPackets().empty()) << "the area skill is out of range";
    EXPECT_FLOAT_EQ(mng.DelayedSkillDelay(), 0.2f) << "the delay lost this frame's time";
}

// A single projectile takes the smallest free serial. A volley needs consecutive ones and so
// follows the largest in use: after 0 it gets 1 to 3, and the next single projectile gets 4.
TEST(SkillUse, FlyingSerialsTakeTheSmallestFreeOneOrFollowTheLargest)
{
    SkillKit s;
    CMagicSkillMng& mng = s.Manager();
    EXPECT_EQ(mng.AllocFlyingSerials(7, 1), 0);
    EXPECT_EQ(mng.AllocFlyingSerials(8, 3), 1);
    EXPECT_EQ(mng.AllocFlyingSerials(9, 1), 4);
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(3), 8);
    // An unknown serial reports 0 and is not added.
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(77), 0);
    // Five entries: 0, then 1 to 3, then 4. A lookup that inserted its key would make it six.
    EXPECT_EQ(mng.FlyingSerials().size(), 5u);

    // The end of projectile 0 frees its serial for the next single projectile.
    s.skills = {SkillKit::Skill(7, 3, 7)};
    // The manager already exists at this point, so the new row has to be loaded into the table by
    // hand.
    EXPECT_TRUE(fixtures::LoadRows(s.kit.tables.Skills, s.skills));
    mng.MsgRecv_Fail({SkillPacket::Fail, 7, kOwn, 20, 0, 0, 0, {SkillPacket::FailFlightEnded, 0, 0}});
    // 0 is the answer for a serial that is not there, so this shows that the entry is gone.
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(0), 0);
    EXPECT_EQ(mng.AllocFlyingSerials(7, 1), 0);
}

// Three casts run one after another in a single manager. Each uses its own skill, because the
// cooldown of the one before is still running.
TEST(SkillUse, ReleasedVolleysAndMeleeCasts)
{
    SkillKit s;
    s.kit.AddUser(20, {0, 0, 2})->m_eNation = 2;
    __TABLE_UPC_SKILL volley = SkillKit::Skill(310, 2, 7, 5, 10), slash = SkillKit::Skill(410, 1, 7, 5, 10),
                      aimed = SkillKit::Skill(320, 2, 7, 5, 10);
    TableCol::SkillFlyingEffect(volley) = 911;
    TableCol::SkillCooldown(volley) = 20;
    TableCol::SkillRange(slash) = 3;
    TableCol::SkillCooldown(slash) = 20;
    __TABLE_UPC_SKILL_TYPE_2 arrows;
    arrows.dwID = 310;
    TableCol::ArcheryArrowCount(arrows) = 3;
    TableCol::ArcheryMoveMode(arrows) = 1;
    TableCol::ArcheryRangePercent(arrows) = 100;
    // A copy, so the two archery rows differ only in their id. What separates the skills is that
    // only the volley has a flying effect.
    __TABLE_UPC_SKILL_TYPE_2 aimedRow = arrows;
    aimedRow.dwID = 320;
    s.archery = {arrows, aimedRow};
    __TABLE_UPC_SKILL_TYPE_1 m;
    m.dwID = 410;
    TableCol::MeleeAnimationCount(m) = 1;
    TableCol::MeleeAnimation(m, 0) = 40;
    s.melee = {m};
    s.skills = {volley, slash, aimed};
    CMagicSkillMng& mng = s.Manager();
    CPlayerMySelf& me = s.kit.own;
    s.Hold(me, CPlayerBase::kLeftHandPlug, 71, 100); // a crossbow

    ASSERT_TRUE(mng.UseSkill(20, s.Row(310)));
    // With the crossbow in the left hand the cast animation is 28, not the 5 of the skill row.
    EXPECT_EQ(me.m_iMagicAni, 28);
    me.m_fCastingTime = 1.0f;
    mng.Tick();
    // Three arrows: serials 1..3 reserved, the first sent; the crossbow's release animation and short lock.
    EXPECT_EQ(s.SkillPackets().back(), play::SkillFlying(310, kOwn, 20, 0, 0, 0, 1));
    // A volley on an empty list starts at 1, not at 0 as a single projectile would.
    EXPECT_EQ(mng.FlyingSerials().size(), 3u);
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(3), 310);
    EXPECT_EQ(me.m_iMagicAni, 29);
    EXPECT_FLOAT_EQ(mng.CastLock(), 0.1f);
    EXPECT_FLOAT_EQ(mng.Cooldowns().at(310), 2.0f);
    ASSERT_EQ(s.kit.host.oneShots.size(), 1u);
    EXPECT_EQ(s.kit.host.oneShots[0].soundId, 5500);
    // The main arrow flies at the target; the side pair takes the first two serials (the third is
    // reserved but flies nowhere).
    EXPECT_EQ(s.kit.host.aimed.back(), (RecordingPlayerHost::Aimed{kOwn, 0, 911, 20, 0, 1, 1}));
    ASSERT_EQ(s.kit.host.effects.size(), 2u);
    EXPECT_EQ(s.kit.host.effects[0].index, 1);
    EXPECT_EQ(s.kit.host.effects[1].index, 2);

    // A timed melee skill hits at its release with the melee position, without the cast lock.
    Frames(mng, 2);
    EXPECT_TRUE(mng.IsCasting()); // the release animation is still a casting state
    // The two frames let the 0.1 s lock run out, but the casting state does not end with it.
    // Without this forced stand the next use would be refused.
    me.Action(PSA_STAND, true, nullptr, true);
    ASSERT_TRUE(mng.UseSkill(20, s.Row(410)));
    EXPECT_EQ(s.SkillPackets().back(), play::SkillCasting(410, kOwn, 20));
    me.m_fCastingTime = 1.0f;
    mng.Tick();
    EXPECT_EQ(s.SkillPackets().back(), play::SkillEffecting(410, kOwn, 20, 1, 1, 0));
    EXPECT_EQ(me.Model().Animation(), 40);
    // The volley's lock has already run out, so zero here means that the melee release set none of
    // its own.
    EXPECT_EQ(mng.CastLock(), 0.0f);
    EXPECT_FLOAT_EQ(mng.Cooldowns().at(410), 2.0f);

    // An archery cast without a flying effect goes out as a hit and takes the short lock all the same.
    Frames(mng, 2);
    me.Action(PSA_STAND, true, nullptr, true);
    ASSERT_TRUE(mng.UseSkill(20, s.Row(320)));
    me.m_fCastingTime = 1.0f;
    mng.Tick();
    EXPECT_EQ(s.SkillPackets().back(), play::SkillEffecting(320, kOwn, 20));
    EXPECT_FLOAT_EQ(mng.CastLock(), 0.1f);
}

// The same skill is cast in each row and only its type and the melee row change. It always has a
// flying and a release effect, so a missing serial or effect comes from the type and not from an
// empty column.
TEST(SkillUse, ReleasedMeleeAndArcheryCastsFollowTheirRows)
{
    struct Case {
        const char* what;
        int type;
        bool meleeRow;
        bool sent;   // the hit goes out, with its text and its cooldown
        Bytes packet;
    };
    const Case cases[] = {
        {"melee without its melee row: nothing", 1, false, false, {}},
        {"melee with a flying effect: a hit, no serial", 1, true, true, play::SkillEffecting(430, kOwn, 20, 1, 1, 0)},
        {"archery with a second caster effect: not started", 2, false, true,
         play::SkillFlying(430, kOwn, 20, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillKit s;
        s.kit.AddUser(20, {0, 0, 2})->m_eNation = 2;
        __TABLE_UPC_SKILL skill = SkillKit::Skill(430, c.type, 7, 5, 10);
        TableCol::SkillRange(skill) = 3;
        TableCol::SkillCooldown(skill) = 20;
        TableCol::SkillFlyingEffect(skill) = 911;
        TableCol::SkillReleaseEffect(skill) = 5;
        TableCol::SkillReleaseEffectJoint(skill) = 2;
        if (c.meleeRow) {
            __TABLE_UPC_SKILL_TYPE_1 m;
            m.dwID = 430;
            TableCol::MeleeAnimationCount(m) = 1;
            TableCol::MeleeAnimation(m, 0) = 40;
            s.melee = {m};
        }
        __TABLE_UPC_SKILL_TYPE_2 arrows;
        arrows.dwID = 430;
        TableCol::ArcheryArrowCount(arrows) = 1;
        TableCol::ArcheryMoveMode(arrows) = 1;
        TableCol::ArcheryRangePercent(arrows) = 100;
        if (c.type == 2)
            s.archery = {arrows};
        s.skills = {skill};
        CMagicSkillMng& mng = s.Manager();
        CPlayerMySelf& me = s.kit.own;
        s.Hold(me, CPlayerBase::kLeftHandPlug, 71, 100);
        ASSERT_TRUE(mng.UseSkill(20, s.Row(430)));
        // Counted after the cast has started, so the casting packet is not taken for part of the
        // release.
        const std::size_t before = s.SkillPackets().size();
        const std::size_t messages = s.Messages().size();
        s.kit.host.aimed.clear();
        me.m_fCastingTime = 1.0f;
        mng.Tick();
        // The cast ends in every row, even when the release finds no melee row and does nothing
        // else.
        EXPECT_EQ(me.m_iCastingSkill, -1);
        const auto sent = s.SkillPackets();
        if (!c.sent) {
            EXPECT_EQ(sent.size(), before);
            // A release that sends nothing must not cost the player a cooldown either.
            EXPECT_TRUE(mng.Cooldowns().empty());
            EXPECT_EQ(s.Messages().size(), messages);
        } else {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), c.packet);
            EXPECT_EQ(mng.Cooldowns().count(430), 1u);
            EXPECT_EQ(s.Messages().back(), "T4402 skill430");
        }
        if (c.type == 1) {
            EXPECT_TRUE(mng.FlyingSerials().empty()) << "no flying effect frees a melee serial";
        }
        // -3 is the index under which a release effect on the caster is started, as the timed cast
        // above shows.
        for (const RecordingPlayerHost::Aimed& a : s.kit.host.aimed)
            EXPECT_NE(a.index, -3) << "no second caster effect";
    }
}

} // namespace
