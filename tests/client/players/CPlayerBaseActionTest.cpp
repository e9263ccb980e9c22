// Action and move states: the transition tables, the animations each state picks, the queue that plays
// sequences, and the weapon stances.
#include "client/players/CPlayerBase.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/math/R4Random.h"
#include "tests/client/players/PlayerTestKit.h"

namespace {

// The index has to exist in the animation table, since the entry is dereferenced without a check.
const __AnimEntry& Entry(const CPlayerBase& c, int index) { return *c.Model().AnimControl()->GetData(index); }

// Ticks until the model's current animation (either layer) has completed a loop and the queue moved on.
void TickUntilLooped(CPlayerBase& c)
{
    // The limit of 200 keeps a test from hanging when no loop ever completes; the expectations
    // after the call then fail instead. The flag is read after a Tick, so at least one frame
    // always passes.
    for (int i = 0; i < 200; ++i) {
        c.Tick();
        if (c.m_bAnimLooped)
            return;
    }
}

} // namespace

// Each row forces the character into the first state, because several, such as dead, cannot be
// reached from standing through the table. The second action is not forced, so the table decides.
// A refusal returns false and keeps the old state.
TEST(PlayerAction, TheTransitionTableDecidesUnlessForced)
{
    PlayerKit kit;
    struct Case {
        std::uint8_t from, to;
        bool allowed;
    } cases[] = {
        {PSA_STAND, PSA_GUARD, true},   {PSA_STAND, PSA_STRUCK, true},  {PSA_STAND, PSA_DEAD, false},
        {PSA_ATTACK, PSA_GUARD, false}, {PSA_ATTACK, PSA_STRUCK, false}, {PSA_ATTACK, PSA_CASTING, true},
        {PSA_DYING, PSA_STAND, false},  {PSA_DYING, PSA_DEAD, true},     {PSA_DEAD, PSA_STAND, false},
        {PSA_DEAD, PSA_DYING, false},   {PSA_CASTING, PSA_DEAD, true},   {PSA_SIT, PSA_GUARD, false},
        {PSA_SIT, PSA_STAND, true},     {PSA_GUARD, PSA_SIT, false},
    };
    for (const Case& c : cases) {
        CPlayerNPC npc;
        kit.Dress(npc, {0, 0, 0});
        npc.Action(c.from, false, nullptr, true);
        EXPECT_EQ(npc.Action(c.to, false, nullptr, false), c.allowed) << int(c.from) << " -> " << int(c.to);
        EXPECT_EQ(npc.ActionState(), c.allowed ? c.to : c.from);
    }
    CPlayerNPC npc;
    kit.Dress(npc, {0, 0, 0});
    // Forcing skips the transition table but not the bounds check: PSA_COUNT is no state and is
    // refused.
    EXPECT_FALSE(npc.Action(PSA_COUNT, false, nullptr, true));
    EXPECT_EQ(npc.ActionState(), PSA_STAND);
}

TEST(PlayerAction, AForcedActionLeavesTheDeadAndShowsTheLastFrameAtOnce)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    c.Action(PSA_DEAD, false, nullptr, true);
    // Any of the animations 8 to 10 may be picked, so the one chosen is read back and its own last
    // frame is compared.
    const int dying = c.Model().Animation();
    EXPECT_GE(dying, 8);
    EXPECT_LE(dying, 10);
    EXPECT_FLOAT_EQ(c.Model().AnimLayer(CR4Chr::LAYER_MAIN).fFrmCur, Entry(c, dying).fFrmEnd);
    // The long hold keeps the body lying on that last frame.
    EXPECT_FLOAT_EQ(c.Model().AnimLayer(CR4Chr::LAYER_MAIN).fHoldTime, 1000.0f);

    EXPECT_FALSE(c.Action(PSA_STAND, false, nullptr, false));
    EXPECT_EQ(c.ActionState(), PSA_DEAD);
    EXPECT_TRUE(c.Action(PSA_STAND, false, nullptr, true));
    EXPECT_EQ(c.ActionState(), PSA_STAND);
    EXPECT_EQ(c.Model().Animation(), 0);
    // A forced stand also jumps to the last frame, so neither the fall nor the way back is seen.
    EXPECT_FLOAT_EQ(c.Model().AnimLayer(CR4Chr::LAYER_MAIN).fFrmCur, Entry(c, 0).fFrmEnd);

    // A monster whose dying animation is already current keeps it as it is.
    CPlayerNPC monster;
    kit.Dress(monster, {0, 0, 0});
    monster.m_eRace = CPlayerBase::kRaceMonster;
    // 10 is the animation a monster dies with. Setting it beforehand lets the death meet its own
    // animation, which must neither restart nor jump to its end.
    monster.Model().SetAnimation(10, true, 0.0f, 0.0f, true);
    monster.Model().Tick();
    const float frame = monster.Model().AnimLayer(CR4Chr::LAYER_MAIN).fFrmCur;
    monster.Action(PSA_DEAD, false, nullptr, true);
    EXPECT_EQ(monster.Model().Animation(), 10);
    EXPECT_FLOAT_EQ(monster.Model().AnimLayer(CR4Chr::LAYER_MAIN).fFrmCur, frame);
}

// The state changes at once while the animations follow: the first plays a single time and the
// queue holds the one to stay in. Sitting runs 11 then 12, standing up 13 then 0.
TEST(PlayerAction, SittingAndStandingUpPlayTheirSequences)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    ASSERT_TRUE(c.Action(PSA_SIT, false, nullptr, false));
    EXPECT_EQ(c.Model().Animation(), 11);
    EXPECT_TRUE(c.Model().AnimLayer(CR4Chr::LAYER_MAIN).bOnce);
    EXPECT_EQ(c.AnimationQueue(), (std::deque<std::int16_t>{12}));
    // The queue moves on only when the current animation completes its loop, so the model has to
    // be ticked that far.
    TickUntilLooped(c);
    EXPECT_EQ(c.Model().Animation(), 12);
    EXPECT_TRUE(c.AnimationQueue().empty());
    EXPECT_EQ(c.ActionState(), PSA_SIT);

    ASSERT_TRUE(c.Action(PSA_STAND, false, nullptr, false));
    EXPECT_EQ(c.Model().Animation(), 13);
    EXPECT_EQ(c.AnimationQueue(), (std::deque<std::int16_t>{0}));
    TickUntilLooped(c);
    EXPECT_EQ(c.Model().Animation(), 0);
}

TEST(PlayerAction, StruckAndGuardReturnToStandingAndAttacksNeedAHostileTarget)
{
    PlayerKit kit;
    CPlayerOther* user = kit.AddUser(30, {0, 0, 2});
    CPlayerNPC monster;
    kit.Dress(monster, {0, 0, 0});
    monster.m_eRace = CPlayerBase::kRaceMonster;
    monster.m_eNation = 0;
    monster.m_eKind = CHR_KIND_NPC;

    ASSERT_TRUE(monster.Action(PSA_GUARD, false, nullptr, false));
    EXPECT_EQ(monster.Model().Animation(), 9);
    // The state to follow is stored when the action starts.
    EXPECT_EQ(monster.m_eStateNext, PSA_STAND);

    // A user guards and flinches with its upper body only.
    ASSERT_TRUE(user->Action(PSA_GUARD, false, nullptr, false));
    EXPECT_EQ(user->Model().AnimLayer(CR4Chr::LAYER_UPPER).iAni, 7);
    EXPECT_FLOAT_EQ(user->Model().AnimLayer(CR4Chr::LAYER_UPPER).fHoldTime, 1.5f);
    // The main layer still stands, so the legs are free for whatever the move state asks.
    EXPECT_EQ(user->Model().Animation(), 0);
    user->Action(PSA_STAND, false, nullptr, true);
    ASSERT_TRUE(user->Action(PSA_STRUCK, false, nullptr, false));
    const int struck = user->Model().AnimLayer(CR4Chr::LAYER_UPPER).iAni;
    EXPECT_GE(struck, 4);
    EXPECT_LE(struck, 6);
    // The return to standing comes when the flinch on the upper layer has completed its loop.
    TickUntilLooped(*user);
    EXPECT_EQ(user->ActionState(), PSA_STAND);

    // Rule 1: the user of nation 1 and another of nation 1 are no enemies; the state stays at attack.
    kit.own.m_byZoneRule = 1;
    CPlayerOther* friendUser = kit.AddUser(31, {0, 0, 4});
    // Unlike a refusal by the transition table, false here does not mean that nothing changed: the
    // user is left in the attack state without a hostile target.
    EXPECT_FALSE(user->Action(PSA_ATTACK, false, friendUser, false));
    EXPECT_EQ(user->ActionState(), PSA_ATTACK);
    // A monster attacks anyone of a nation with 4 or 5, once, then stands.
    user->Action(PSA_STAND, false, nullptr, true);
    ASSERT_TRUE(monster.Action(PSA_ATTACK, false, user, false));
    EXPECT_TRUE(monster.Model().Animation() == 4 || monster.Model().Animation() == 5);
    EXPECT_EQ(monster.m_eStateNext, PSA_STAND);
    // The second argument makes the attack repeat: the state to follow is attack again instead of
    // standing.
    ASSERT_TRUE(monster.Action(PSA_ATTACK, true, user, false));
    EXPECT_EQ(monster.m_eStateNext, PSA_ATTACK);
}

TEST(PlayerAction, MoveStatesChangeOnlyToAnotherStateAndNotWhileDying)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    // The character already stands still, and asking for the current move state counts as a
    // refusal.
    EXPECT_FALSE(c.ActionMove(PSM_STOP));
    ASSERT_TRUE(c.ActionMove(PSM_RUN));
    EXPECT_EQ(c.m_eStateMove, PSM_RUN);
    EXPECT_EQ(c.Model().Animation(), 2);
    EXPECT_FALSE(c.ActionMove(PSM_RUN));
    EXPECT_FALSE(c.ActionMove(PSM_COUNT));
    // Move states change directly, with no stop in between.
    ASSERT_TRUE(c.ActionMove(PSM_WALK_BACKWARD));
    EXPECT_EQ(c.Model().Animation(), 3);
    ASSERT_TRUE(c.ActionMove(PSM_STOP));
    EXPECT_EQ(c.Model().Animation(), 0);

    // ActionDying needs no transition check here and stores the kind and the direction along with
    // the state. Kind 1 plays animation 9.
    c.ActionDying(1, {1, 0, 0});
    EXPECT_EQ(c.ActionState(), PSA_DYING);
    EXPECT_EQ(c.m_eStateDying, 1);
    EXPECT_EQ(c.Model().Animation(), 9);
    EXPECT_EQ(c.m_vDirDying, (__Vector3{1, 0, 0}));
    EXPECT_FALSE(c.ActionMove(PSM_WALK));
    // Going from dying to dead is allowed by the table, so it needs no force. Moving stays refused
    // in both states.
    c.Action(PSA_DEAD, false, nullptr, false);
    EXPECT_FALSE(c.ActionMove(PSM_WALK));
}

TEST(PlayerAction, AMonsterIdlesNowAndThen)
{
    PlayerKit kit;
    CPlayerNPC monster;
    monster.m_eRace = CPlayerBase::kRaceMonster;
    // A fixed seed gives the same draws in each run.
    R4SeedRand(7);
    int plain = 0, idle = 0;
    for (int i = 0; i < 2000; ++i) {
        const int a = monster.StandAnimation();
        plain += a == 0;
        idle += a >= 12 && a <= 15;
    }
    // Every draw has to be the plain stand 0 or an idle animation from 12 to 15.
    EXPECT_EQ(plain + idle, 2000);
    // About nine in ten are plain. The tolerance of 0.03 is 60 draws of 2000, more than four
    // standard deviations (about 13.4 each).
    EXPECT_NEAR(plain / 2000.0, 0.9, 0.03);
    EXPECT_EQ(monster.DyingAnimation(), 10);
}

// StandAnimation picks a stance only when the target is an enemy. It depends on the item kinds in
// both hands and, for some kinds, on the length of the right weapon.
TEST(PlayerAction, AUserFacingAnEnemyStandsInTheStanceOfItsWeapons)
{
    PlayerKit kit;
    kit.own.m_byZoneRule = 1;
    kit.AddUser(40, {0, 0, 3})->m_eNation = 2;
    struct Case {
        // Item kinds of the two hands, -1 for an empty one, then the length of the right item and
        // the expected animation. Lengths sit at the limits where they matter: kind 41 gives 56 at
        // 79 and 59 at 80.
        int right, left, length, stance;
    } cases[] = {
        {21, 31, 40, 44}, {21, 31, 60, 47}, {21, 60, 40, 32}, {21, -1, 50, 35}, {31, 21, 10, 44}, {31, -1, 40, 68},
        {31, 60, 90, 71}, {11, -1, 0, 38},  {22, 60, 0, 50},  {32, -1, 0, 62},  {42, -1, 0, 62},  {41, -1, 79, 56},
        {41, -1, 80, 59}, {51, -1, 0, 74},  {52, -1, 0, 80},  {71, -1, 0, 93},  {71, 60, 0, 86},  {100, -1, 0, 94},
        {110, -1, 0, 0},  {-1, 70, 0, 92},  {-1, 60, 0, 98},  {-1, 80, 0, 98},  {-1, 59, 0, 86},  {-1, -1, 0, 86},
        {80, -1, 0, 86},
    };
    for (const Case& c : cases) {
        CPlayerOther user;
        kit.Dress(user, {0, 0, 0});
        __TABLE_ITEM_BASIC right, left;
        // For an empty hand the cast of -1 gives 255, which does not matter because a null pointer
        // is passed to SetPlug instead of the row.
        TableCol::ItemKind(right) = std::uint8_t(c.right);
        TableCol::ItemLength(right) = std::int16_t(c.length);
        TableCol::ItemKind(left) = std::uint8_t(c.left);
        user.SetPlug(CPlayerBase::kRightHandPlug, "", c.right >= 0 ? &right : nullptr, nullptr);
        user.SetPlug(CPlayerBase::kLeftHandPlug, "", c.left >= 0 ? &left : nullptr, nullptr);
        // The target is given by id, so the enemy 40 added above has to be in the kit.
        user.m_iIDTarget = 40;
        EXPECT_EQ(user.StandAnimation(), c.stance) << c.right << " / " << c.left << " length " << c.length;
        // Facing nobody, or a friend, it stands plainly.
        user.m_iIDTarget = -1;
        EXPECT_EQ(user.StandAnimation(), 0);
    }
}
