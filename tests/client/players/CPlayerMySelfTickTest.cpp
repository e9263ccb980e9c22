// The own player's update: the move step with its collision tests, auto-run, turning, death, the walk to a
// point or after a character, continuous attack with its melee requests (compared byte for byte with the
// request's layout), and the reach of melee attacks.
#include "client/players/CPlayerMySelf.h"

#include "R4Base/eng/CGameEng.h"
#include "R4Base/log/Clock.h"
#include "R4Base/shape/CR4Shape.h"
#include "tests/client/players/SkillTestKit.h"
#include "tools/testserver/PlayPackets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace play = testserver::play;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr float kPi = 3.14159265f;

// The engine clock the continuous attack reads, driven by the test.
float g_now = 0.0f;
float Now() { return g_now; }

// Installs Now as the engine's time source for one scope and takes it away at the end, so that no
// later test reads a stale g_now. Two of these must not overlap, because the end of either one
// removes the source for both.
class Clock {
public:
    explicit Clock(float start)
    {
        g_now = start;
        SetTimeSecondsSource(&Now);
    }
    ~Clock() { SetTimeSecondsSource(nullptr); }
};

// Turns a character's model to the yaw (0 faces +z).
void Face(CPlayerBase& c, float yaw)
{
    // Both yaws are set together, so that no turn is left over for the next tick. The model is
    // turned here as well, because no update runs in between to carry the yaw over to it.
    c.m_fYaw = c.m_fYawNext = yaw;
    c.Model().SetRotation(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
}

// Scales a character's model so that it stands `height` tall.
void MakeTall(CPlayerBase& c, float height)
{
    // The model's height must not be 0. A model 1.2 high gets a factor of 1.5 to stand 1.8 tall.
    const float k = height / c.Model().Max().y;
    c.Model().SetScale(k, k, k);
}

// Copies the packets that start with this opcode, in the order they were sent. Empty packets are
// skipped before their first byte is read.
std::vector<Bytes> Sent(const SkillKit& s, std::uint8_t opcode)
{
    std::vector<Bytes> out;
    for (const Bytes& p : s.kit.host.sent)
        if (!p.empty() && p[0] == opcode)
            out.push_back(p);
    return out;
}

TEST(OwnMoveStep, SpeedsByMoveStateAndGameMasterMode)
{
    // In units a second, running is 4.5 and walking 1.5 either way. A move animation at double
    // speed doubles the run to 9, and the game master's run is ten times as fast, 45. MoveStep
    // returns this speed, while the position moves by the speed times FrameTime.
    struct Case {
        const char* name;
        std::uint8_t move;
        bool gameMaster;
        float aniSpeed;
        float expectedZ; // after one step at 60 frames a second
    } cases[] = {
        {"run", PSM_RUN, false, 1.0f, 0.075f},
        {"walk", PSM_WALK, false, 1.0f, 0.025f},
        {"backward", PSM_WALK_BACKWARD, false, 1.0f, -0.025f},
        {"run with a faster move animation", PSM_RUN, false, 2.0f, 0.15f},
        {"game master", PSM_RUN, true, 1.0f, 0.75f},
        {"stop", PSM_STOP, false, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillKit s;
        FrameTime = 1.0f / 60.0f;
        CPlayerMySelf& me = s.kit.own;
        me.m_eStateMove = c.move;
        me.m_fMoveAniSpeed = c.aniSpeed;
        me.m_bTempMoveTurbo = c.gameMaster;
        me.m_iAuthority = c.gameMaster ? 0 : 1;
        const float speed = me.MoveStep();
        EXPECT_NEAR(speed, c.expectedZ * 60.0f, 1e-4f);
        EXPECT_NEAR(me.Position().z, c.expectedZ, 1e-5f);
        EXPECT_NEAR(me.Position().x, 0.0f, 1e-5f);
        EXPECT_TRUE(s.proc.calls.empty());
    }
}

TEST(OwnMoveStep, BlockedStepsStopTheCharacterAndGameMastersPassThrough)
{
    // A walking step is 1.5 x 0.1 = 0.15 long. Toward +x it crosses the wall at 0.1; from z = -4.9
    // toward -z it ends at -5.05, beyond the map's edge at -5. The user stands at +z of the start
    // in every case, so it is in the way at yaw 0 alone: a step sideways or back takes the
    // character farther from it.
    struct Case {
        const char* name;
        float yaw;
        bool gameMaster;
        bool blocked;
    } cases[] = {
        {"into the wall", kPi / 2, false, true},
        {"away from the wall", -kPi / 2, false, false},
        {"toward a hostile user", 0.0f, false, true},
        {"away from a hostile user", kPi, false, false},
        {"game master through the user", 0.0f, true, false},
        {"game master through the wall", kPi / 2, true, false},
        {"out of the map", kPi, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillKit s;
        FrameTime = 0.1f;
        CPlayerMySelf& me = s.kit.own;
        s.world.hasWall = true;
        s.world.wallX = 0.1f;
        if (std::string(c.name) == "out of the map") {
            s.world.half = 5.0f;
            me.SetPosition({0, 0, -4.9f});
        }
        // A hostile user 1 unit ahead: both 1.8 tall, so 1 is below 32 and below 3.6 / 2.5.
        CPlayerOther* user = s.kit.AddUser(20, me.Position() + __Vector3{0, 0, 1});
        user->m_eNation = 2;
        MakeTall(*user, 1.8f);
        MakeTall(me, 1.8f);
        Face(me, c.yaw);
        me.m_eStateMove = PSM_WALK;
        me.m_bTempMoveTurbo = c.gameMaster;
        me.m_iAuthority = c.gameMaster ? 0 : 1;
        const __Vector3 before = me.Position();
        const float speed = me.MoveStep();
        if (c.blocked) {
            EXPECT_EQ(speed, 0.0f);
            // A blocked step leaves the position exactly as it was and asks once for a stop that
            // is reported. A free step makes no call at all.
            EXPECT_EQ(me.m_fMoveSpeed, 0.0f);
            EXPECT_EQ(me.Position(), before);
            EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"move 0 report"}));
        } else {
            EXPECT_NE(speed, 0.0f);
            EXPECT_NE(me.Position(), before);
            EXPECT_TRUE(s.proc.calls.empty());
        }
    }
}

TEST(OwnMoveStep, OnlyLivingHostileCharactersBlock)
{
    struct Case {
        const char* name;
        bool npc;
        int nation;
        std::uint8_t state;
        bool objectShape;
        bool blocked;
    } cases[] = {
        {"hostile user", false, 2, PSA_STAND, false, true},
        {"friendly user", false, 1, PSA_STAND, false, false},
        {"dying user", false, 2, PSA_DYING, false, false},
        {"dead user", false, 2, PSA_DEAD, false, false},
        {"monster", true, 0, PSA_STAND, false, true},
        {"dead monster (the state is not looked at)", true, 0, PSA_DEAD, false, true},
        {"object NPC", true, 0, PSA_STAND, true, false},
    };
    CR4Shape shape;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillKit s;
        CPlayerMySelf& me = s.kit.own;
        MakeTall(me, 1.8f);
        CPlayerBase* other = c.npc ? static_cast<CPlayerBase*>(s.kit.AddNPC(30, {0, 0, 1}))
                                   : static_cast<CPlayerBase*>(s.kit.AddUser(20, {0, 0, 1}));
        // Nation 1 is the own side and 2 an enemy, while an NPC of nation 0 counts as hostile. The
        // state is written straight into the field, so no dying or dead action plays.
        other->m_eNation = c.nation;
        other->m_eState = c.state;
        MakeTall(*other, 1.8f);
        // An object NPC stands for a world shape, which the shape test catches instead.
        other->m_pShapeExtraRef = c.objectShape ? &shape : nullptr;
        me.m_eStateMove = PSM_WALK;
        EXPECT_EQ(me.MoveStep() == 0.0f, c.blocked);
        // The shape belongs to the test, so the character lets go of it before the kit is torn
        // down.
        other->m_pShapeExtraRef = nullptr;
    }
}

TEST(OwnMoveStep, GroundOfPlatformsSlopesAndIndoorSteps)
{
    // The step is 0.15 toward +z, so a slope of 0.3 raises the ground by 0.045. Outdoors a
    // platform of 0.3 is stepped on, and one of 0.7 is passed at ground level. Of the steep sides,
    // the one whose normal leans against the step blocks and the one leaning along it does not.
    // Indoors a rise of 0.5 is climbed and a drop of 1.5 stops the character. A game master gets
    // past the drop, but the ground height stays at the ledge's 1.0.
    struct Case {
        const char* name;
        bool indoor;
        float platformHeight; // over the whole step; NO_GROUND_HEIGHT none
        __Vector3 platformNormal;
        float slopeZ;         // the ground rises along +z
        bool gameMaster;
        bool blocked;
        float ground;         // the ground height the step leaves
    } cases[] = {
        {"flat", false, NO_GROUND_HEIGHT, {0, 1, 0}, 0.0f, false, false, 0.0f},
        {"onto a low platform", false, 0.3f, {0, 1, 0}, 0.0f, false, false, 0.3f},
        {"a platform too high to step on", false, 0.7f, {0, 1, 0}, 0.0f, false, false, 0.0f},
        {"up a steep side of an object", false, 0.3f, {0, 0.5f, -0.866f}, 0.0f, false, true, 0.0f},
        {"down a steep side of an object", false, 0.3f, {0, 0.5f, 0.866f}, 0.0f, false, false, 0.3f},
        {"a gentle slope", false, NO_GROUND_HEIGHT, {0, 1, 0}, 0.3f, false, false, 0.045f},
        {"a steep slope", false, NO_GROUND_HEIGHT, {0, 1, 0}, 1.0f, false, true, 0.0f},
        {"indoor step up", true, 0.5f, {0, 1, 0}, 0.0f, false, false, 0.5f},
        {"indoor wall of 0.7", true, 0.7f, {0, 1, 0}, 0.0f, false, false, 0.0f},
        {"indoor drop of 1.5", true, NO_GROUND_HEIGHT, {0, 1, 0}, 0.0f, false, true, 1.0f},
        {"indoor drop, game master", true, NO_GROUND_HEIGHT, {0, 1, 0}, 0.0f, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillKit s;
        CPlayerMySelf& me = s.kit.own;
        s.kit.host.indoor = c.indoor;
        s.world.platformMinX = -10.0f;
        s.world.platformMaxX = 10.0f;
        s.world.platformHeight = c.platformHeight;
        s.world.platformNormal = c.platformNormal;
        s.world.slopeZ = c.slopeZ;
        if (std::string(c.name).find("drop") != std::string::npos) {
            // Standing on a ledge 1.0 high over ground at -0.5.
            me.SetPosition({0, 1.0f, 0});
            s.world.base = -0.5f;
        }
        me.m_eStateMove = PSM_WALK;
        me.m_bTempMoveTurbo = c.gameMaster;
        me.m_iAuthority = c.gameMaster ? 0 : 1;
        const float speed = me.MoveStep();
        EXPECT_EQ(speed == 0.0f, c.blocked);
        // After a blocked step outdoors the ground height is not compared; indoors it has to be
        // right in both cases.
        if (!c.blocked || c.indoor) {
            EXPECT_NEAR(me.m_fGroundHeight, c.ground, 1e-5f);
        }
    }
}

TEST(OwnPlayer, AutoRunStaysOffAgainstAWallAndRotationWraps)
{
    SkillKit s;
    CPlayerMySelf& me = s.kit.own;
    me.m_bRunMode = 1;
    me.ToggleAutoMove();
    EXPECT_EQ(me.m_bMoveContinous, 1);
    EXPECT_EQ(me.m_eStateMove, PSM_RUN);
    EXPECT_EQ(me.Model().Animation(), 2);
    me.ToggleAutoMove();
    EXPECT_EQ(me.m_bMoveContinous, 0);
    EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    EXPECT_EQ(me.Model().Animation(), me.StandAnimation());

    s.world.hasWall = true;
    s.world.wallX = 0.2f;
    Face(me, kPi / 2);
    // A running step is 4.5 x 0.1 = 0.45 long and would cross the wall at 0.2, so switching on has
    // to fail at once and leave the character standing.
    me.ToggleAutoMove();
    EXPECT_EQ(me.m_bMoveContinous, 0);
    EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    EXPECT_EQ(me.m_eState, PSA_STAND);
    EXPECT_EQ(me.Model().Animation(), me.StandAnimation());

    // With a frame of one second RotateBy turns by its full argument. 6.5 is more than a whole
    // turn and becomes about 0.217, and -6.5 becomes -0.217. The next yaw follows, or the base
    // update would turn the character back.
    FrameTime = 1.0f;
    me.m_fYaw = 6.0f;
    me.RotateBy(0.5f);
    EXPECT_NEAR(me.m_fYaw, 6.5f - 2 * kPi, 1e-5f);
    EXPECT_EQ(me.m_fYawNext, me.m_fYaw);
    me.m_fYaw = -6.0f;
    me.RotateBy(-0.5f);
    EXPECT_NEAR(me.m_fYaw, -6.5f + 2 * kPi, 1e-5f);
}

TEST(OwnTick, DeathStunAndCastTimers)
{
    SkillKit s;
    CPlayerMySelf& me = s.kit.own;
    // Dead and in the air: the base update (which would bring it down) does not run.
    me.SetPosition({0, 1, 0});
    me.m_eState = PSA_DEAD;
    me.Tick();
    EXPECT_EQ(me.m_iRegenerationState, 1);
    EXPECT_EQ(me.Position().y, 1.0f);
    // The dead state moves this on from its starting value to 1, but must not pull a later value
    // back.
    me.m_iRegenerationState = 2;
    me.Tick();
    EXPECT_EQ(me.m_iRegenerationState, 2);

    // Dying ends continuous attack.
    me.m_eState = PSA_DYING;
    me.m_bAttackContinous = 1;
    me.Tick();
    EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"disable attack"}));
    EXPECT_LT(me.Position().y, 1.0f);

    // The stun runs out; the cast time grows while a skill is cast.
    me.m_eState = PSA_STAND;
    // The call to disable the attack was merely recorded, so the flag is cleared by hand.
    me.m_bAttackContinous = 0;
    me.m_bStun = 1;
    // With ticks of 0.1 s, 0.05 s of the stun is left after the first tick. The second tick would
    // go below zero, so the time is set to 0 and the stun ends.
    me.m_fStunTime = 0.15f;
    me.m_iCastingSkill = 7;
    me.Tick();
    EXPECT_EQ(me.m_bStun, 1);
    EXPECT_NEAR(me.m_fCastingTime, 0.1f, 1e-6f);
    me.Tick();
    EXPECT_EQ(me.m_bStun, 0);
    EXPECT_EQ(me.m_fStunTime, 0.0f);
    EXPECT_NEAR(me.m_fCastingTime, 0.2f, 1e-6f);
}

TEST(OwnTick, WalkingToAPointOrAfterACharacter)
{
    {
        SCOPED_TRACE("to a point: arrives and stops");
        SkillKit s;
        CPlayerMySelf& me = s.kit.own;
        me.m_bTargetOrPosMove = 1;
        me.m_vTargetPos = {3, 5, 4}; // y follows the own height
        me.ActionMove(PSM_WALK);
        me.Tick();
        // Turned toward the point from where the step led.
        const __Vector3 at = me.Position();
        // The step is taken first, along the old direction, and the turn is worked out from its
        // end. From (0, 0.15) toward (3, 4) the yaw is atan2(3, 3.85), about 0.66.
        EXPECT_NEAR(at.z, 0.15f, 1e-5f);
        EXPECT_NEAR(me.m_fYaw, std::atan2(3.0f - at.x, 4.0f - at.z), 1e-4f);
        EXPECT_NEAR(me.ForwardDirection().x, std::sin(me.m_fYaw), 1e-4f); // the model turned too
        EXPECT_EQ(me.m_vTargetPos.y, me.Position().y);
        me.SetPosition({2.8f, 0, 3.8f});
        me.Tick();
        EXPECT_EQ(me.m_eStateMove, PSM_STOP);
        EXPECT_EQ(me.m_bTargetOrPosMove, 0);
        EXPECT_EQ(s.proc.Count("report stop"), 1);
    }
    {
        SCOPED_TRACE("after a character: its reach starts the attack");
        SkillKit s;
        CPlayerMySelf& me = s.kit.own;
        CPlayerOther* enemy = s.kit.AddUser(20, {0, 0, 1.0f});
        enemy->m_eNation = 2;
        // Short enough not to block the step toward it.
        MakeTall(*enemy, 1.0f);
        MakeTall(me, 1.0f);
        s.Hold(me, CPlayerBase::kRightHandPlug, 21, 20);
        me.m_bTargetOrPosMove = 1;
        me.m_iMoveTarget = 20;
        me.ActionMove(PSM_WALK);
        me.Tick();
        EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"enable attack", "report stop"}));
        EXPECT_EQ(me.m_eStateMove, PSM_STOP);
    }
    {
        SCOPED_TRACE("after a character that is gone");
        SkillKit s;
        CPlayerMySelf& me = s.kit.own;
        me.m_bTargetOrPosMove = 1;
        me.m_iMoveTarget = 99;
        me.ActionMove(PSM_WALK);
        me.Tick();
        EXPECT_EQ(me.m_eStateMove, PSM_STOP);
        // The stale target is cleared too, so the walk does not look for it again.
        EXPECT_EQ(me.m_iMoveTarget, -1);
        EXPECT_EQ(s.proc.Count("report stop"), 1);
    }
}

// Continuous attack on a hostile user 1.5 ahead, with a sword of reach 2 in the right hand.
class ContinuousAttack : public ::testing::Test {
protected:
    void SetUp() override
    {
        enemy = s.kit.AddUser(20, {0, 0, 1.5f});
        enemy->m_eNation = 2;
        s.Hold(me, CPlayerBase::kRightHandPlug, 21, 20);
        me.m_iIDTarget = 20;
        me.m_bAttackContinous = 1;
        me.m_fAttackTimeRecent = 10.0f;
    }
    // The distance value of the request: the gap between the two bodies, in tenths.
    std::int16_t Gap() const
    {
        // The cast cuts off the fraction instead of rounding. With two radii of 0.5 the gap would
        // be 1.5 - 0.5 = 1.0, sent as 10.
        return std::int16_t((1.5f - (enemy->Radius() + me.Radius()) * 0.5f) * 10.0f);
    }

    // An engine, when a test needs one, outlives the kit: its end deletes every model resource still
    // registered, so the kit must have given its meshes back first.
    std::optional<CGameEng> engine;
    SkillKit s;
    CPlayerMySelf& me = s.kit.own;
    CPlayerOther* enemy = nullptr;
};

TEST_F(ContinuousAttack, SwingsOfAFrameFollowTheIntervalAndTheCarry)
{
    // The time since the last swing and the carry are added and divided by the interval: 0.125 +
    // 0.0625 makes three swings of 0.0625. After a long pause, such as 0.3 s, one swing is made
    // and the carry is dropped. With an interval of 0.015625, twelve would fit into 0.1875 s, but
    // eight go out and one interval is carried over, not the four unspent. The short times are
    // exact binary fractions, so rounding cannot cost a swing.
    struct Case {
        const char* name;
        float aniSpeed; // the interval is 1.0 / aniSpeed
        float since;    // seconds since the last swing
        float carry;
        int requests;
        float carryAfter;
    } cases[] = {
        {"interval 0.5, 1.2 s later: one, no carry", 2.0f, 1.2f, 0.3f, 1, 0.0f},
        {"interval 0.0625, 0.1875 s later: three", 16.0f, 0.1875f, 0.0f, 3, 0.0f},
        {"interval 0.0625, 0.3 s later: one", 16.0f, 0.3f, 0.0f, 1, 0.0f},
        {"the carry adds a swing", 16.0f, 0.125f, 0.0625f, 3, 0.0f},
        {"at most eight", 64.0f, 0.1875f, 0.0f, 8, 0.015625f},
        {"not yet", 2.0f, 0.25f, 0.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.kit.host.sent.clear();
        s.proc.calls.clear();
        me.m_fAttackTimeRecent = 10.0f;
        me.m_fAttackDelta = c.carry;
        me.m_fAttackAniSpeed = c.aniSpeed;
        Clock clock(10.0f + c.since);
        me.Tick();
        // The swings of one frame are identical packets. The 110 is the swing length of 1.0 s in
        // hundredths plus 10, and it stays the same at every attack speed, although the interval
        // shrinks.
        const std::vector<Bytes> expected(std::size_t(c.requests), play::MeleeRequest(20, 110, Gap()));
        EXPECT_EQ(Sent(s, 0x08), expected);
        if (c.requests > 0) {
            EXPECT_NEAR(me.m_fAttackDelta, c.carryAfter, 1e-6f);
            EXPECT_EQ(me.m_fAttackTimeRecent, g_now);
            EXPECT_EQ(me.m_eState, PSA_ATTACK);
            EXPECT_EQ(s.proc.Count("stand up"), 1); // a sitting attacker stands
        } else {
            EXPECT_EQ(me.m_fAttackTimeRecent, 10.0f);
            EXPECT_EQ(s.proc.Count("stand up"), 0);
        }
        // The next case has to start from standing again, since the fixture is shared by the whole
        // table.
        me.Action(PSA_STAND, true, nullptr, true);
    }
}

TEST_F(ContinuousAttack, TheSwingLengthComesFromTheWeaponsRows)
{
    __TABLE_ITEM_BASIC axe;
    TableCol::ItemKind(axe) = 21;
    TableCol::ItemLength(axe) = 20;
    TableCol::ItemAttackDelay(axe) = 150;
    __TABLE_ITEM_EXT fast;
    TableCol::ExtAttackDelayPercent(fast) = 80;
    me.SetPlug(CPlayerBase::kRightHandPlug, s.kit.files.sword, &axe, &fast);
    // Only 1.3 s have passed since the last attack, so a request proves that the percentage was
    // applied: the plain 1.5 s would not be over yet. The packet carries 120 + 10 = 130.
    Clock clock(11.3f); // the swing is 1.5 x 0.8 = 1.2 s
    me.Tick();
    EXPECT_EQ(Sent(s, 0x08), (std::vector<Bytes>{play::MeleeRequest(20, 130, Gap())}));
}

TEST_F(ContinuousAttack, NoRequestWithoutReachTargetOrWhileCasting)
{
    {
        SCOPED_TRACE("the target is beside, not ahead");
        enemy->SetPosition({1.5f, 0, 0});
        Clock clock(12.0f);
        me.Tick();
        EXPECT_TRUE(Sent(s, 0x08).empty());
        EXPECT_EQ(me.m_eState, PSA_STAND);
        // Back in front of the character, so that the next blocks are not held back by the
        // direction.
        enemy->SetPosition({0, 0, 1.5f});
    }
    {
        SCOPED_TRACE("the skill manager casts");
        CMagicSkillMng& mng = s.Manager();
        (void)mng;
        me.m_bStun = 1;
        Clock clock(12.0f);
        me.Tick();
        EXPECT_TRUE(Sent(s, 0x08).empty());
        // Cleared so that the missing target is the one thing left to prevent a request in the
        // next block.
        me.m_bStun = 0;
    }
    {
        SCOPED_TRACE("no target");
        Clock clock(12.0f);
        me.m_iIDTarget = 99;
        me.Tick();
        EXPECT_TRUE(Sent(s, 0x08).empty());
        // The calls were not cleared between the blocks, so a count of 1 also shows that the first
        // two left continuous attack switched on.
        EXPECT_EQ(s.proc.Count("disable attack"), 1);
    }
}

TEST_F(ContinuousAttack, OutOfReachTheThirdPersonViewChasesTheTarget)
{
    enemy->SetPosition({4, 0, 4});
    // Made after the kit but destroyed after it as well, because members go in the reverse order
    // of their declaration.
    engine.emplace();
    for (std::uint8_t view : {0, 3}) {
        SCOPED_TRACE(int(view));
        GameEngine = &*engine;
        engine->SetViewMode(view);
        s.proc.calls.clear();
        me.m_bTargetOrPosMove = 0;
        me.m_iMoveTarget = -1;
        me.m_fYawNext = me.m_fYaw = 0.0f;
        Clock clock(12.0f);
        me.Tick();
        GameEngine = nullptr;
        EXPECT_TRUE(Sent(s, 0x08).empty());
        EXPECT_EQ(me.m_eState, PSA_STAND);
        if (view == 3) {
            // Turned toward the target and walking after it.
            EXPECT_NEAR(std::sin(me.m_fYawNext), std::sqrt(0.5f), 1e-3f);
            EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"move 1 report"}));
            EXPECT_EQ(me.m_bTargetOrPosMove, 1);
            EXPECT_EQ(me.m_iMoveTarget, 20);
        } else {
            EXPECT_EQ(me.m_fYawNext, 0.0f);
            EXPECT_TRUE(s.proc.calls.empty());
            EXPECT_EQ(me.m_bTargetOrPosMove, 0);
        }
    }
}

TEST_F(ContinuousAttack, ABowShootsItsSkillInsteadOfSwinging)
{
    __TABLE_UPC_SKILL shot = SkillKit::Skill(CPlayerMySelf::kBowSkill, 3, 7);
    // The shot's interval is (0.5 + 0.15) / 2 = 0.325 s. At 10.3 it is not over, at 10.33 it is.
    TableCol::SkillCastTime(shot) = 5; // 0.5 s + 0.15, divided by the attack speed
    TableCol::SkillRange(shot) = 30;
    s.skills = {shot};
    s.Manager();
    s.Hold(me, CPlayerBase::kRightHandPlug, -1);
    s.Hold(me, CPlayerBase::kLeftHandPlug, 70, 60);
    me.m_fAttackAniSpeed = 2.0f;
    {
        Clock clock(10.3f); // 0.325 s have not passed
        me.Tick();
        EXPECT_TRUE(s.kit.host.sent.empty());
    }
    {
        Clock clock(10.33f);
        me.Tick();
        EXPECT_TRUE(Sent(s, 0x08).empty());
        // The shot's cast time makes it a timed cast.
        EXPECT_EQ(s.SkillPackets(), (std::vector<Bytes>{play::SkillCasting(CPlayerMySelf::kBowSkill, 1, 20)}));
        EXPECT_EQ(me.m_fAttackTimeRecent, 10.33f);
    }
    {
        // A dying target is not shot at; the time of the last attack stays.
        enemy->m_eState = PSA_DYING;
        // Ten seconds are far more than the interval, so the dying state alone holds the shot
        // back. The packet log still has the first shot, hence the count of 1.
        Clock clock(20.0f);
        me.Tick();
        EXPECT_EQ(s.SkillPackets().size(), 1u);
        EXPECT_EQ(me.m_fAttackTimeRecent, 10.33f);
    }
}

TEST(OwnReach, AttackRangeAndTheFacingTest)
{
    SkillKit s;
    CPlayerMySelf& me = s.kit.own;
    CPlayerOther* enemy = s.kit.AddUser(20, {0, 0, 1});
    enemy->m_eNation = 2;
    // The reach of bare hands is half the sum of the two radii. An item's length is in tenths of a
    // unit, so 30 adds 3.0 and 15 adds 1.5.
    const float bodies = (enemy->Radius() + me.Radius()) * 0.5f;
    EXPECT_EQ(me.AttackRange(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(me.AttackRange(enemy), bodies);
    // A shield (type 4) in the left hand reaches; another left-hand item does not.
    s.Hold(me, CPlayerBase::kLeftHandPlug, 60, 30, 4);
    EXPECT_FLOAT_EQ(me.AttackRange(enemy), bodies + 3.0f);
    s.Hold(me, CPlayerBase::kLeftHandPlug, 60, 30, 3);
    EXPECT_FLOAT_EQ(me.AttackRange(enemy), bodies);
    s.Hold(me, CPlayerBase::kRightHandPlug, 21, 15);
    EXPECT_FLOAT_EQ(me.AttackRange(enemy), bodies + 1.5f);

    EXPECT_TRUE(me.IsInAttackRange(enemy, true));
    // At a right angle the facing test fails, while the distance of 1 is still within reach, as
    // the call without the test shows.
    enemy->SetPosition({1, 0, 0}); // exactly beside: cosine 0
    EXPECT_FALSE(me.IsInAttackRange(enemy, true));
    EXPECT_TRUE(me.IsInAttackRange(enemy, false));
    enemy->SetPosition({0, 0, bodies + 1.6f});
    EXPECT_FALSE(me.IsInAttackRange(enemy, false));
    enemy->SetPosition({0, 0, 1});
    me.m_fAlpha = 0.5f;
    EXPECT_FALSE(me.IsInAttackRange(enemy, false));
    // Each condition is put right before the next one is broken, so every refusal here has a
    // single cause.
    me.m_fAlpha = 1.0f;
    enemy->m_eNation = 1;
    EXPECT_FALSE(me.IsInAttackRange(enemy, false));
    enemy->m_eNation = 2;
    enemy->m_eState = PSA_DEAD;
    EXPECT_FALSE(me.IsInAttackRange(enemy, false));
}

} // namespace
