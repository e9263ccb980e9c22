// The character base: construction and reset, texts, geometry, targets and the hostility rules.
#include "client/players/CPlayerBase.h"

#include "R4Base/font/CDFont.h"
#include "tests/client/players/PlayerTestKit.h"

#include <cmath>

namespace {

// Checks the character base through its NPC and user classes: the values after construction and
// Release, texts that run out with Tick, hostility, geometry in the world and the search for a
// target. Hostility and target searches also depend on state outside the character, namely the
// zone rule of kit.own and the characters held by kit.others. Each test therefore builds its own
// PlayerKit before any character.
constexpr float kPi = 3.14159265f;

} // namespace

TEST(PlayerBase, AFreshCharacterAndAReleasedOneAreEmptyAndReleaseKeepsWhatPlayNeedsLater)
{
    PlayerKit kit;
    CPlayerNPC c;
    // One list of expectations serves both the new and the released character, so a value reset
    // differently from its first setting fails here.
    const auto expectEmpty = [](const CPlayerBase& c) {
        EXPECT_EQ(c.m_iIDTarget, -1);
        EXPECT_EQ(c.m_eRace, 255);
        EXPECT_EQ(c.m_eNation, 255);
        EXPECT_EQ(c.m_eClass, 255);
        EXPECT_EQ(c.m_iAuthority, 1);
        EXPECT_EQ(c.ActionState(), PSA_STAND);
        EXPECT_EQ(c.m_eStateDying, 255);
        EXPECT_FLOAT_EQ(c.m_fScale, 1.0f);
        EXPECT_FLOAT_EQ(c.m_fTurnSpeed, 3.0f * kPi / 2.0f);
        EXPECT_EQ(c.m_vDirDying, (__Vector3{0, 0, 1}));
        EXPECT_EQ(c.Model().PartCount(), 6);
        EXPECT_EQ(c.Model().PlugCount(), 4);
    };
    expectEmpty(c);
    // Corners 0 and 2 lie opposite each other and span a square of 9.2 around the character, the
    // size the shadow test multiplies for large models.
    EXPECT_EQ(c.ShadowQuad()[0].v, (__Vector3{-4.6f, 0, 4.6f}));
    EXPECT_EQ(c.ShadowQuad()[2].v, (__Vector3{4.6f, 0, -4.6f}));

    // The values below differ from the defaults, so each check after Release shows either a reset
    // or a value that was kept.
    kit.Dress(c, {1, 0, 1});
    c.SetIDAndName(7, "Orc", 0xFF00FF00);
    c.m_iIDTarget = 3;
    c.m_iAuthority = 0;
    c.m_fAlpha = 0.5f;
    c.m_fScaleTarget = 2.0f;
    c.m_iMagicAni = 33;
    c.m_iDroppedItemID = 9;
    c.m_vPosDest = {4, 5, 6};
    c.m_iCloakCode = 12;
    c.m_iRank1 = 4;
    c.SetBalloonText("hello", 0xFFFFFFFF);
    // Dying is set last, so Release has to undo a running action as well as plain fields.
    c.Action(PSA_DYING, false, nullptr, true);
    c.Release();

    expectEmpty(c);
    EXPECT_EQ(c.m_iID, 0);
    EXPECT_TRUE(c.m_szName.empty());
    EXPECT_FLOAT_EQ(c.m_fAlpha, 1.0f);
    EXPECT_EQ(c.Looks(), nullptr);
    EXPECT_TRUE(c.Model().PartFile(0).empty());
    // Kept: fonts and the balloon time, the casting animation, the loot bundle, the move target, clan,
    // rank and cloak values.
    EXPECT_NE(c.BalloonFont(), nullptr);
    EXPECT_GT(c.BalloonTime(), 0.0f);
    EXPECT_EQ(c.m_iMagicAni, 33);
    EXPECT_EQ(c.m_iDroppedItemID, 9);
    EXPECT_EQ(c.m_vPosDest, (__Vector3{4, 5, 6}));
    EXPECT_EQ(c.m_iCloakCode, 12);
    EXPECT_EQ(c.m_iRank1, 4);
}

TEST(PlayerBase, TheBalloonStaysAFifthOfASecondPerByteAndAnEmptyTextRemovesItAtOnce)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    // Ten bytes at 0.2 s each give 2.0 s. Nineteen ticks of 0.1 s use up 1.9 s, so the balloon is
    // still there after the loop.
    c.SetBalloonText("0123456789", 0xFFFFFF00);
    ASSERT_NE(c.BalloonFont(), nullptr);
    EXPECT_FLOAT_EQ(c.BalloonTime(), 2.0f);
    EXPECT_EQ(c.BalloonFont()->FontColor(), 0xFFFFFF00u);
    for (int i = 0; i < 19; ++i)
        c.Tick();
    EXPECT_NE(c.BalloonFont(), nullptr) << "0.1 s is left";
    // The first tick brings the time to about zero, and the second makes sure that rounding leaves
    // nothing over. The time then reads exactly 0 and does not go negative.
    c.Tick();
    c.Tick();
    EXPECT_EQ(c.BalloonFont(), nullptr);
    EXPECT_FLOAT_EQ(c.BalloonTime(), 0.0f);

    c.SetBalloonText("hi", 0xFFFFFFFF);
    c.SetBalloonText("", 0);
    EXPECT_EQ(c.BalloonFont(), nullptr);
    EXPECT_FLOAT_EQ(c.BalloonTime(), 0.0f);

    c.SetInfoText("GM", 0xFF00FF00);
    ASSERT_NE(c.InfoFont(), nullptr);
    EXPECT_EQ(c.InfoFont()->Flags() & CDFont::BOLD, CDFont::BOLD);
    c.SetInfoText("", 0);
    EXPECT_EQ(c.InfoFont(), nullptr);
}

TEST(PlayerBase, HostilityFollowsTheZoneRule)
{
    PlayerKit kit;
    struct Side {
        std::uint8_t kind, nation;
        std::int32_t clan;
    };
    // The sides separate nation from clan: clanA and clanA2 share clan 5 across two nations, while
    // clanA and clanB share a nation but not a clan. A guard is an NPC with a nation, a monster
    // one with nation 0.
    const Side user1{CHR_KIND_USER, 1, 0}, user2{CHR_KIND_USER, 2, 0}, monster{CHR_KIND_NPC, 0, 0},
        guard1{CHR_KIND_NPC, 1, 0}, clanA{CHR_KIND_USER, 1, 5}, clanA2{CHR_KIND_USER, 2, 5}, clanB{CHR_KIND_USER, 1, 6};
    // Hostility has a direction: under rule 0 user1 is hostile to the monster but not the monster
    // to user1. Under rule 3 the clan outweighs the nation, so clanA spares clanA2 and not clanB.
    // Clan 0 is no clan at all, so two users with clan 0 are hostile and not allies. Rule 5
    // includes the guard of one's own nation, which rules 1, 2, 3, 7 and 8 spare.
    struct Case {
        int rule;
        Side a, b;
        bool hostile;
    } cases[] = {
        {0, user1, monster, true},  {0, user1, user2, false},   {0, monster, user1, false}, {0, guard1, monster, true},
        {1, user1, user2, true},    {1, user1, guard1, false},  {1, user1, monster, true},
        {2, user1, user1, true},    {2, user1, guard1, false},  {2, user1, monster, true},
        {3, clanA, clanA2, false},  {3, clanA, clanB, true},    {3, user1, user1, true},    {3, user1, guard1, false},
        {4, clanA, clanB, true},    {5, user1, user1, true},    {5, user1, guard1, true},
        {6, clanA, clanB, true},    {6, clanA, clanA2, false},  {7, user1, guard1, false},  {7, user1, user2, true},
        {8, user1, user2, true},    {8, user1, guard1, false},  {8, user1, monster, true},  {8, user1, user1, false},
        {9, user1, user1, true},
    };
    for (const Case& c : cases) {
        kit.own.m_byZoneRule = std::uint8_t(c.rule);
        CPlayerNPC a, b;
        a.m_eKind = c.a.kind;
        a.m_eNation = c.a.nation;
        a.m_iClanID = c.a.clan;
        b.m_eKind = c.b.kind;
        b.m_eNation = c.b.nation;
        b.m_iClanID = c.b.clan;
        EXPECT_EQ(a.IsHostileTo(&b), c.hostile) << "rule " << c.rule << " nations " << int(c.a.nation) << "/"
                                                << int(c.b.nation) << " clans " << c.a.clan << "/" << c.b.clan;
        // Never against itself or nobody, and never for a character that may not attack.
        EXPECT_FALSE(a.IsHostileTo(&a));
        EXPECT_FALSE(a.IsHostileTo(static_cast<const CPlayerBase*>(nullptr)));
        // Changed last, because it silences this character for the rest of the round, whatever the
        // zone rule says.
        a.m_iAuthority = 250;
        EXPECT_FALSE(a.IsHostileTo(&b));
    }
    // The effects ask the same through their character interface.
    kit.own.m_byZoneRule = 1;
    CPlayerNPC a, b;
    a.m_eNation = 1;
    b.m_eNation = 2;
    // The reference to the base type selects the overload that the effects call.
    const FXCharacter& other = b;
    EXPECT_TRUE(a.IsHostileTo(other));
}

TEST(PlayerBase, JointsBoxesAndFacingAreInTheWorld)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {10, 2, -3});
    // A value that no joint has, so the check below proves that a refused index leaves the output
    // alone.
    __Vector3 p{7, 7, 7};
    EXPECT_FALSE(c.JointPosition(-1, p));
    // The count itself is one past the last joint and is refused like -1.
    EXPECT_FALSE(c.JointPosition(c.Model().JointCount(), p));
    EXPECT_EQ(p, (__Vector3{7, 7, 7}));
    ASSERT_TRUE(c.JointPosition(0, p));
    // Joint matrices are in the model's own space; with no turn and scale 1 the world position is
    // just the character's position added.
    EXPECT_NEAR(p.x, 10.0f + c.Model().JointMatrices()[0].Position().x, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f + c.Model().JointMatrices()[0].Position().y, 1e-4f);

    EXPECT_NEAR(c.BoxMaxWorld().y, 2.0f + c.Model().Max().y, 1e-4f);
    EXPECT_NEAR(c.BoxCenterWorld().x, 10.0f + (c.Model().Max().x + c.Model().Min().x) / 2, 1e-4f);
    EXPECT_NEAR(c.Height(), c.Model().Max().y, 1e-5f);
    c.Model().SetScale(2, 2, 2);
    // Max() stays unscaled, so the height applies the scale itself, and at once, without a tick.
    EXPECT_NEAR(c.Height(), 2.0f * c.Model().Max().y, 1e-5f);
    EXPECT_NEAR(c.Radius(), 2.0f * c.Model().Radius(), 1e-5f);

    // Turning to face another character sets the target yaw in -pi..pi; the facing follows the model.
    CPlayerNPC other;
    other.SetPosition({10, 0, -13}); // straight behind: yaw pi
    c.RotateTowards(&other);
    // Yaw pi and -pi are the same direction, so only the size is compared. The offset is (0, -10)
    // in x and z, and the difference in height plays no part.
    EXPECT_NEAR(std::fabs(c.m_fYawNext), kPi, 1e-5f);
    other.SetPosition({5, 0, -3}); // to -x: yaw -pi/2
    // The offset is (-5, 0) in x and z, a quarter turn to the negative side.
    c.RotateTowards(&other);
    EXPECT_NEAR(c.m_fYawNext, -kPi / 2, 1e-5f);
    // A character cannot face itself or nobody, so both calls keep the last yaw.
    c.RotateTowards(&c);
    c.RotateTowards(nullptr);
    EXPECT_NEAR(c.m_fYawNext, -kPi / 2, 1e-5f);
    // A quaternion holds half the angle, so -pi/4 here is a turn of -pi/2, and forward (0, 0, 1)
    // becomes (-1, 0, 0).
    c.Model().SetRotation(0, std::sin(-kPi / 4), 0, std::cos(-kPi / 4));
    EXPECT_NEAR(c.ForwardDirection().x, -1.0f, 1e-5f);
    EXPECT_NEAR(c.ForwardDirection().z, 0.0f, 1e-5f);
}

TEST(PlayerBase, TargetsAreFoundAsTheOwnPlayerThenAnNPCThenAUser)
{
    PlayerKit kit;
    CPlayerNPC* npc = kit.AddNPC(20, {0, 0, 0});
    CPlayerOther* user = kit.AddUser(21, {0, 0, 0});
    CPlayerNPC c;
    // -1 stands for no target, 1 is the own player's id, and 22 belongs to nobody. Both ways of
    // searching must agree on each.
    const struct {
        int id;
        const CPlayerBase* expected;
    } cases[] = {{-1, nullptr}, {1, &kit.own}, {20, npc}, {21, user}, {22, nullptr}};
    for (const auto& t : cases) {
        c.m_iIDTarget = t.id;
        EXPECT_EQ(c.TargetOf(), t.expected) << t.id;
        EXPECT_EQ(CGameBase::CharacterGetByIDOrMySelf(t.id, false), t.expected) << t.id;
    }
    // Dead characters are targets, but not for the alive-only lookups.
    user->Action(PSA_DEAD, false, nullptr, true);
    c.m_iIDTarget = 21;
    EXPECT_EQ(c.TargetOf(), user);
    EXPECT_EQ(CGameBase::CharacterGetByIDOrMySelf(21, true), nullptr);
    EXPECT_EQ(kit.others.UserGetByID(21, true), nullptr);
    EXPECT_EQ(kit.others.UserGetByID(21, false), user);
    // The own player is found by its id whether it lives or not.
    kit.own.Action(PSA_DEAD, false, nullptr, true);
    // The alive-only flag has no effect for the own player, so a caller that needs it alive has to
    // check that itself.
    EXPECT_EQ(CGameBase::CharacterGetByIDOrMySelf(1, true), &kit.own);
}
