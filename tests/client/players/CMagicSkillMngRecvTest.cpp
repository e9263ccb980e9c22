// The server's skill packets and the buffs: other characters' casts, projectiles, hits and failures, the
// client's answers for NPCs casting at the own player (byte for byte), the arrows of archery skills, the
// buffs and their ends, effects over time, stuns and broken casts. Packets come from the test server's
// builders and go through the manager's packet handler.
#include "client/players/CMagicSkillMng.h"

#include "client/net/Packet.h"
#include "tests/client/players/SkillTestKit.h"
#include "tools/testserver/PlayPackets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace play = testserver::play;
using Bytes = std::vector<std::uint8_t>;
using Aimed = RecordingPlayerHost::Aimed;
using Stopped = RecordingPlayerHost::Stopped;

namespace {

constexpr std::int16_t kOwn = 1, kUser = 20, kNpc = 30;

class SkillPackets : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = s.kit.AddUser(kUser, {0, 0, 6});
        user->m_eNation = 2;
        npc = s.kit.AddNPC(kNpc, {6, 0, 0});
    }

    CMagicSkillMng& Mng()
    {
        if (!s.mng)
            s.Manager();
        return *s.mng;
    }
    void Receive(const Bytes& payload)
    {
        Packet p(payload.data(), payload.size());
        p.ReadUInt8();
        Mng().MsgRecv_MagicProcess(p);
    }
    // A buff row of the category, its skill row aimed at the own player; the last column set by `set`.
    template <typename F>
    void Buff(std::uint32_t id, int category, F set)
    {
        __TABLE_UPC_SKILL skill = SkillKit::Skill(id, 4, 1);
        s.skills.push_back(skill);
        __TABLE_UPC_SKILL_TYPE_4 b;
        b.dwID = id;
        TableCol::BuffCategory(b) = category;
        TableCol::BuffDuration(b) = 60;
        set(b);
        s.buffs.push_back(b);
    }
    void Effect(std::uint32_t id) { Receive(play::SkillEffecting(std::int32_t(id), kOwn, kOwn)); }

    SkillKit s;
    CPlayerOther* user = nullptr;
    CPlayerNPC* npc = nullptr;
};

TEST_F(SkillPackets, SpeedBuffsReplaceEachOtherAndEndWhereTheyBegan)
{
    Buff(51, 5, [](auto& b) { TableCol::BuffAttackSpeedPercent(b) = 125; });
    Buff(52, 5, [](auto& b) { TableCol::BuffAttackSpeedPercent(b) = 150; });
    Buff(53, 5, [](auto& b) { TableCol::BuffAttackSpeedPercent(b) = 0; });
    Buff(61, 6, [](auto& b) { TableCol::BuffMoveSpeedPercent(b) = 80; });
    CMagicSkillMng& mng = Mng();
    CPlayerMySelf& me = s.kit.own;
    me.m_fAttackAniSpeed = 1.2f;

    Effect(51);
    EXPECT_FLOAT_EQ(me.m_fAttackAniSpeed, 1.5f);
    // A self buff of the same category is refused silently while it lasts.
    EXPECT_FALSE(mng.CheckValidSkill(-1, s.Row(52)));
    EXPECT_TRUE(s.Messages().empty());
    Effect(52);
    EXPECT_FLOAT_EQ(me.m_fAttackAniSpeed, 1.8f); // 1.5 times the speed before both
    EXPECT_EQ(s.proc.icons, (std::vector<std::pair<std::int32_t, float>>{{51, 60.0f}, {52, 60.0f}}));
    EXPECT_EQ(s.proc.removedIcons, (std::vector<std::int32_t>{51}));
    EXPECT_EQ(mng.ActiveEffects().count(5), 1u);

    Effect(61);
    EXPECT_FLOAT_EQ(me.m_fMoveAniSpeed, 0.8f);
    Receive(play::SkillBuffEnd(5));
    EXPECT_FLOAT_EQ(me.m_fAttackAniSpeed, 1.2f);
    EXPECT_EQ(mng.AttackSpeedFactor(), 1.0f);
    EXPECT_EQ(mng.ActiveEffects().count(5), 0u);
    EXPECT_TRUE(mng.CheckValidSkill(-1, s.Row(52)));

    // A percent of 0 gives no factor that would divide by zero when the buff ends.
    Effect(53);
    Receive(play::SkillBuffEnd(5));
    EXPECT_FLOAT_EQ(me.m_fAttackAniSpeed, 1.2f);

    mng.RemoveAllBuffs();
    EXPECT_FLOAT_EQ(me.m_fMoveAniSpeed, 1.0f);
    EXPECT_TRUE(mng.ActiveEffects().empty());
    EXPECT_EQ(s.proc.removedIcons.back(), 61);
}

TEST_F(SkillPackets, BonusBuffsChangeTheOwnValuesAndTheirTexts)
{
    Buff(11, 1, [](auto& b) { TableCol::BuffMaxHP(b) = 100; });
    Buff(21, 2, [](auto& b) { TableCol::BuffDefence(b) = 7; });
    Buff(41, 4, [](auto& b) { TableCol::BuffAttackPercent(b) = 110; });
    Buff(71, 7, [](auto& b) {
        for (int i = 0; i < 5; ++i)
            TableCol::BuffStat(b, i) = i + 1;
    });
    Buff(81, 8, [](auto& b) {
        for (int i = 0; i < 6; ++i)
            TableCol::BuffResistance(b, i) = 10 * (i + 1);
    });
    Mng();
    CPlayerMySelf& me = s.kit.own;
    me.m_iHP = me.m_iHPMax = 500;
    me.m_iAttack = 95;
    me.m_iGuard = 40;
    me.m_iStrength = 50;
    me.m_iRegistLight = 5;

    Effect(11);
    EXPECT_EQ(me.m_iHPMax, 600);
    me.m_iHP = 600;
    Effect(21);
    EXPECT_EQ(me.m_iGuard_Delta, 7);
    Effect(41);
    EXPECT_EQ(me.m_iAttack_Delta, 9); // 95 x 110 / 100 - 95 in whole numbers
    Effect(71);
    EXPECT_EQ(me.m_iStrength_Delta, 1);
    EXPECT_EQ(me.m_iMagicPower_Delta, 5);
    Effect(81);
    EXPECT_EQ(me.m_iRegistFire_Delta, 10);
    EXPECT_EQ(me.m_iRegistPoison_Delta, 60);
    EXPECT_EQ(s.proc.hp.back(), (std::pair<int, int>{500, 600}));
    using S = RecordingMainProcHost::Status;
    EXPECT_EQ(s.proc.status[0], (S{StatusText::Guard, 40, 7}));
    EXPECT_EQ(s.proc.status[1], (S{StatusText::Attack, 95, 9}));
    EXPECT_EQ(s.proc.status[2], (S{StatusText::Strength, 50, 1}));
    EXPECT_EQ(s.proc.status.back(), (S{StatusText::RegistPoison, 0, 60}));
    EXPECT_EQ(s.proc.status.size(), 13u);

    // Ending at full HP the maximum stays, and the bonus is forgotten all the same.
    Receive(play::SkillBuffEnd(1));
    EXPECT_EQ(me.m_iHPMax, 600);
    EXPECT_EQ(me.m_iHP, 600);
    EXPECT_EQ(s.proc.hp.back(), (std::pair<int, int>{600, 600}));
    EXPECT_EQ(Mng().MaxHPBonus(), 0);
    // Below full HP the maximum loses the bonus, and the HP stays within it.
    me.m_iHPMax = 500;
    me.m_iHP = 480;
    Effect(11);
    EXPECT_EQ(me.m_iHPMax, 600);
    me.m_iHP = 590;
    Receive(play::SkillBuffEnd(1));
    EXPECT_EQ(me.m_iHPMax, 500);
    EXPECT_EQ(me.m_iHP, 500);
    EXPECT_EQ(s.proc.hp.back(), (std::pair<int, int>{500, 500}));
    EXPECT_EQ(Mng().MaxHPBonus(), 0);

    Receive(play::SkillBuffEnd(7));
    EXPECT_EQ(me.m_iStrength_Delta, 0);
    EXPECT_EQ(s.proc.status.back(), (S{StatusText::MagicAttack, 0, 0}));
    Mng().RemoveAllBuffs();
    EXPECT_EQ(me.m_iGuard_Delta, 0);
    EXPECT_EQ(me.m_iAttack_Delta, 0);
    EXPECT_EQ(me.m_iRegistPoison_Delta, 0);
    EXPECT_EQ(me.m_iHPMax, 500);
    EXPECT_TRUE(Mng().ActiveEffects().empty());
}

TEST_F(SkillPackets, LightningStunsByResistanceAndHitsMayBreakTheCast)
{
    __TABLE_UPC_SKILL_TYPE_3 bolt;
    TableCol::MagicAttribute(bolt) = 3;
    CMagicSkillMng& mng = Mng();
    CPlayerMySelf& me = s.kit.own;
    struct Case {
        int resistance;
        int stunsBelow; // r in 0..100 stuns while below this
    } cases[] = {{0, 70}, {40, 50}, {80, 30}, {120, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resistance);
        me.m_iRegistLight = c.resistance - 10;
        me.m_iRegistLight_Delta = 10;
        int stuns = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            R4SeedRand(seed);
            const int r = R4Rand() % 101;
            R4SeedRand(seed);
            me.m_bStun = 0;
            mng.TryStun(bolt);
            EXPECT_EQ(me.m_bStun == 1, r < c.stunsBelow) << "r " << r;
            stuns += me.m_bStun;
        }
        EXPECT_GT(stuns, 0);
    }
    // What a stun does: stands up, 3 s, continuous attack off, the move stopped and reported.
    s.proc.calls.clear();
    me.m_iRegistLight = me.m_iRegistLight_Delta = 0;
    me.m_bAttackContinous = 1;
    me.m_bStun = 0;
    for (unsigned seed = 1; !me.m_bStun; ++seed) {
        R4SeedRand(seed);
        mng.TryStun(bolt);
    }
    EXPECT_EQ(me.m_fStunTime, 3.0f);
    EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"stand up", "disable attack", "move 0 report"}));
    // Other attributes never stun.
    TableCol::MagicAttribute(bolt) = 2;
    me.m_bStun = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        R4SeedRand(seed);
        mng.TryStun(bolt);
    }
    EXPECT_EQ(me.m_bStun, 0);
}

TEST_F(SkillPackets, AHitBreaksTheOwnCastByTheKeepCastingChance)
{
    __TABLE_UPC_SKILL cast = SkillKit::Skill(300, 3, 7, 5, 20);
    s.skills = {cast};
    CMagicSkillMng& mng = Mng();
    CPlayerMySelf& me = s.kit.own;
    for (int keep : {100, 0}) {
        SCOPED_TRACE(keep);
        TableCol::SkillKeepCastingChance(s.skills[0]) = keep;
        ASSERT_TRUE(fixtures::LoadRows(s.kit.tables.Skills, s.skills));
        me.m_iCastingSkill = 300;
        s.kit.host.sent.clear();
        mng.TryInterruptCasting();
        if (keep == 100) {
            EXPECT_EQ(me.m_iCastingSkill, 300);
            EXPECT_TRUE(s.kit.host.sent.empty());
        } else {
            EXPECT_EQ(me.m_iCastingSkill, -1);
            EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::SkillFail(300, kOwn, kOwn, -100)}));
        }
    }
    // Not casting: only stands up.
    s.proc.calls.clear();
    s.kit.host.sent.clear();
    mng.TryInterruptCasting();
    EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"stand up"}));
    EXPECT_TRUE(s.kit.host.sent.empty());
}

TEST_F(SkillPackets, CastsOfOtherCharactersAndTheAnswersForNpcs)
{
    __TABLE_UPC_SKILL fire = SkillKit::Skill(700, 3, 7, 9, 20), touch = SkillKit::Skill(701, 3, 7, 9, 20),
                      shot = SkillKit::Skill(702, 2, 7, 9, 20);
    TableCol::SkillFlyingEffect(fire) = 910;
    TableCol::SkillCastingEffect(fire) = 900;
    TableCol::SkillCastingEffectJoints(fire) = 5;
    TableCol::SkillFlyingEffect(shot) = 911;
    __TABLE_UPC_SKILL_TYPE_2 volley;
    volley.dwID = 702;
    TableCol::ArcheryArrowCount(volley) = 3;
    s.archery = {volley};
    s.skills = {fire, touch, shot};
    CMagicSkillMng& mng = Mng();

    // An NPC at the own player: it turns to it and attacks; the client answers for it.
    Receive(play::SkillCasting(700, kNpc, kOwn));
    EXPECT_EQ(npc->m_eState, PSA_ATTACK);
    EXPECT_EQ(npc->m_iMagicAni, 9);
    EXPECT_EQ(npc->m_iIDTarget, kOwn);
    EXPECT_NEAR(std::sin(npc->m_fYawNext), -1.0f, 1e-4f); // toward the own player at -x
    Receive(play::SkillCasting(701, kNpc, kOwn));
    Receive(play::SkillCasting(702, kNpc, kOwn));
    EXPECT_EQ(s.kit.host.sent, (std::vector<Bytes>{play::SkillFlying(700, kNpc, kOwn, 0, 0, 0, 0),
                                                   play::SkillEffecting(701, kNpc, kOwn),
                                                   play::SkillFlying(702, kNpc, kOwn, 0, 0, 0, 1)}));
    EXPECT_EQ(mng.SkillIDOfFlyingSerial(3), 702); // the volley's three serials

    // An NPC at another user still turns toward the own player, and nobody answers.
    s.kit.host.sent.clear();
    npc->m_fYawNext = 0.0f;
    Receive(play::SkillCasting(700, kNpc, kUser));
    EXPECT_TRUE(s.kit.host.sent.empty());
    EXPECT_NEAR(std::sin(npc->m_fYawNext), -1.0f, 1e-4f);

    // A user: the casting state with its effect; battle music for an enemy skill.
    Receive(play::SkillCasting(700, kUser, kOwn));
    EXPECT_EQ(user->m_eState, PSA_CASTING);
    EXPECT_EQ(user->m_iMagicAni, 9);
    EXPECT_EQ(user->m_fCastingHoldTime, 10.0f);
    EXPECT_EQ(s.kit.host.aimed.back(), (Aimed{kUser, 5, 900, kUser, 5, -1, -1}));
    EXPECT_EQ(s.proc.Count("battle music"), 1);
    // A crossbow holder casts an archery skill with the crossbow animation.
    s.Hold(*user, CPlayerBase::kLeftHandPlug, 71);
    Receive(play::SkillCasting(702, kUser, kOwn));
    EXPECT_EQ(user->m_iMagicAni, 28);

    // The own id and unknown skills are ignored.
    const auto effects = s.kit.host.aimed.size();
    Receive(play::SkillCasting(700, kOwn, kUser));
    Receive(play::SkillCasting(799, kUser, kOwn));
    EXPECT_EQ(s.kit.host.aimed.size(), effects);
}

TEST_F(SkillPackets, ProjectilesOfOtherCasters)
{
    __TABLE_UPC_SKILL fire = SkillKit::Skill(700, 3, 7, 9, 20);
    TableCol::SkillFlyingEffect(fire) = 910;
    TableCol::SkillCastingEffect(fire) = 900;
    TableCol::SkillCastingEffectJoints(fire) = 2005;
    TableCol::SkillReleaseAnimation(fire) = 12;
    s.skills = {fire};
    Mng();
    Receive(play::SkillCasting(700, kUser, kOwn));
    s.kit.host.stopped.clear();
    Receive(play::SkillFlying(700, kUser, kOwn, 0, 0, 0, 4));
    EXPECT_EQ(user->m_iMagicAni, 12);
    EXPECT_EQ(user->m_fCastingHoldTime, 0.0f);
    EXPECT_EQ(s.kit.host.stopped, (std::vector<Stopped>{{kUser, 900, -1, true}, {kUser, 900, -2, true}}));
    EXPECT_EQ(s.kit.host.aimed.back(), (Aimed{kUser, 5, 910, kOwn, 0, 4, 1}));
    // Without a target: a point one step ahead of the caster.
    Receive(play::SkillFlying(700, kUser, -1, 0, 0, 0, 5));
    const auto& at = s.kit.host.effects.back();
    EXPECT_EQ(at.index, 5);
    EXPECT_EQ(at.moveType, 0);
    const __Vector3 ahead = user->Position() + user->ForwardDirection();
    EXPECT_NEAR(at.target.x, ahead.x, 1e-5f);
    EXPECT_NEAR(at.target.z, ahead.z, 1e-5f);
}

TEST_F(SkillPackets, VolleysFlyAtFifteenDegreeStepsAside)
{
    __TABLE_UPC_SKILL shot = SkillKit::Skill(702, 2, 7, 9, 20);
    TableCol::SkillFlyingEffect(shot) = 911;
    TableCol::SkillHitEffectJoint(shot) = 3;
    s.skills = {shot};
    __TABLE_UPC_SKILL_TYPE_2 volley;
    volley.dwID = 702;
    s.archery = {volley};
    struct Case {
        int arrows;
        int mode;
    } cases[] = {{1, 1}, {3, 1}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrows);
        TableCol::ArcheryArrowCount(s.archery[0]) = c.arrows;
        TableCol::ArcheryMoveMode(s.archery[0]) = c.mode;
        s.mng.reset();
        Mng();
        s.kit.host.aimed.clear();
        s.kit.host.effects.clear();
        s.kit.host.oneShots.clear();
        s.Hold(*user, CPlayerBase::kLeftHandPlug, 70);
        Receive(play::SkillFlying(702, kUser, kOwn, 0, 0, 0, 7));
        // The bow's sound at the archer.
        ASSERT_EQ(s.kit.host.oneShots.size(), 1u);
        EXPECT_EQ(s.kit.host.oneShots[0].soundId, 5500);
        const __Vector3 aim = s.kit.own.BoxCenterWorld();
        std::vector<RecordingPlayerHost::Effect> arrows = s.kit.host.effects;
        if (c.mode != 0) {
            EXPECT_EQ(s.kit.host.aimed, (std::vector<Aimed>{{kUser, 0, 911, kOwn, 3, 7, 1}}));
        } else {
            ASSERT_FALSE(arrows.empty());
            EXPECT_EQ(arrows[0].target, aim);
            EXPECT_EQ(arrows[0].index, 7);
            arrows.erase(arrows.begin());
        }
        const int pairs = (c.arrows - 1) / 2;
        ASSERT_EQ(arrows.size(), std::size_t(2 * pairs));
        const __Vector3 from = user->Position();
        for (int i = 1; i <= pairs; ++i) {
            const float a = float(i) * 3.14159265f / 12.0f;
            const float dx = aim.x - from.x, dz = aim.z - from.z;
            for (int side = 0; side < 2; ++side) {
                const auto& e = arrows[std::size_t(2 * (i - 1) + side)];
                const float sa = side == 0 ? std::sin(a) : -std::sin(a);
                EXPECT_NEAR(e.target.x, from.x + std::cos(a) * dx - sa * dz, 1e-4f);
                EXPECT_NEAR(e.target.z, from.z + sa * dx + std::cos(a) * dz, 1e-4f);
                EXPECT_NEAR(e.target.y, aim.y, 1e-5f);
                // The serials of the side arrows as the volley numbers them: 7, 8 for the first pair.
                EXPECT_EQ(e.index, 7 + 2 * (i - 1) + side);
                EXPECT_EQ(e.moveType, c.mode);
                // Each side arrow keeps the same distance to the archer as the aim point.
                EXPECT_NEAR(std::hypot(e.target.x - from.x, e.target.z - from.z), std::hypot(dx, dz), 1e-3f);
            }
        }
    }
}

TEST_F(SkillPackets, HitsOfMeleeAndMagicSkills)
{
    __TABLE_UPC_SKILL cut = SkillKit::Skill(400, 1, 7), heal = SkillKit::Skill(800, 3, 1), burn = SkillKit::Skill(801, 3, 7),
                      bolt = SkillKit::Skill(802, 3, 7), quake = SkillKit::Skill(803, 3, 10);
    TableCol::SkillHitEffect(cut) = 950;
    TableCol::SkillHitEffectJoint(cut) = 6;
    TableCol::SkillHitEffect(bolt) = 951;
    TableCol::SkillFlyingEffect(bolt) = 952;
    TableCol::SkillHitEffect(quake) = 953;
    TableCol::SkillFlyingEffect(quake) = 954;
    __TABLE_UPC_SKILL_TYPE_1 m;
    m.dwID = 400;
    TableCol::MeleeAnimationCount(m) = 1;
    TableCol::MeleeAnimation(m, 0) = 40;
    TableCol::MeleeAnimation(m, 1) = 41;
    s.melee = {m};
    __TABLE_UPC_SKILL_TYPE_3 healRow, burnRow;
    healRow.dwID = 800;
    TableCol::MagicAmountOverTime(healRow) = 5;
    TableCol::MagicDuration(healRow) = 9;
    burnRow.dwID = 801;
    TableCol::MagicFirstAmount(burnRow) = -3;
    TableCol::MagicDuration(burnRow) = 6;
    s.magic = {healRow, burnRow};
    s.skills = {cut, heal, burn, bolt, quake};
    CMagicSkillMng& mng = Mng();

    // A user's melee skill: it faces the target and plays the first animation, or the second with a
    // two-handed weapon.
    Receive(play::SkillEffecting(400, kUser, kOwn));
    EXPECT_EQ(user->m_eState, PSA_CASTING);
    EXPECT_EQ(user->Model().Animation(), 40);
    EXPECT_EQ(s.kit.host.aimed.back(), (Aimed{kUser, 0, 950, kOwn, 6, 0, -1}));
    s.Hold(*user, CPlayerBase::kRightHandPlug, 22);
    Receive(play::SkillEffecting(400, kUser, kOwn));
    EXPECT_EQ(user->Model().Animation(), 41);

    // Direct magic on the own player: effects over time with their icons, healing under key 100 and
    // harm under 200.
    Receive(play::SkillEffecting(800, kUser, kOwn));
    Receive(play::SkillEffecting(801, kUser, kOwn));
    Receive(play::SkillEffecting(801, kUser, kOwn));
    EXPECT_EQ(mng.ActiveEffects().count(100), 1u);
    EXPECT_EQ(mng.ActiveEffects().count(200), 2u);
    EXPECT_EQ(s.proc.icons.back(), (std::pair<std::int32_t, float>{801, 6.0f}));
    Receive(play::SkillBuffEnd(200));
    EXPECT_EQ(mng.ActiveEffects().count(200), 1u);
    // A heal over time refuses the same kind of heal on oneself until it ends.
    EXPECT_FALSE(mng.CheckValidSkill(-1, s.Row(800)));

    // A projectile skill shows its hit when the projectile arrives, unless it is an area skill.
    s.kit.host.aimed.clear();
    s.kit.host.effects.clear();
    Receive(play::SkillEffecting(802, kUser, kOwn));
    EXPECT_TRUE(s.kit.host.aimed.empty());
    Receive(play::SkillEffecting(803, kUser, -1, 5, 0, 7));
    ASSERT_EQ(s.kit.host.effects.size(), 1u);
    EXPECT_EQ(s.kit.host.effects[0].fxId, 953);
    EXPECT_EQ(s.kit.host.effects[0].target, (__Vector3{5, 0, 7}));
    EXPECT_EQ(s.kit.host.effects[0].moveType, -1);
}

TEST_F(SkillPackets, FailuresEndCastsAndFinishedProjectilesFreeTheirSerials)
{
    __TABLE_UPC_SKILL bolt = SkillKit::Skill(300, 3, 7, 5, 20), arrow = SkillKit::Skill(302, 2, 7, 5, 20);
    TableCol::SkillCastingEffect(bolt) = 900;
    TableCol::SkillFlyingEffect(bolt) = 910;
    TableCol::SkillHitEffect(bolt) = 920;
    TableCol::SkillHitEffectJoint(bolt) = 4;
    TableCol::SkillReleaseAnimation(bolt) = 12;
    TableCol::SkillFlyingEffect(arrow) = 911;
    TableCol::SkillKeepCastingChance(bolt) = 0;
    s.skills = {bolt, arrow};
    CMagicSkillMng& mng = Mng();
    CPlayerMySelf& me = s.kit.own;

    struct Case {
        std::int16_t code;
        const char* text; // shown for the own player; "" none
        bool stands;
    } cases[] = {{-104, "T3015 skill300", false}, {-103, "T4004 skill300", true}, {-100, "T4002", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        s.kit.host.messages.clear();
        s.proc.calls.clear();
        me.m_iCastingSkill = 300;
        me.Action(PSA_CASTING, false, nullptr, true);
        Receive(play::SkillFail(300, kOwn, kUser, c.code));
        EXPECT_EQ(me.m_iCastingSkill, -1);
        EXPECT_EQ(s.Messages(), (std::vector<std::string>{c.text}));
        EXPECT_EQ(s.kit.host.messages[0].second, 0xFFFF3B3Bu);
        EXPECT_EQ(s.proc.calls, (std::vector<std::string>{"stand up"}));
        EXPECT_EQ(me.m_eState == PSA_STAND, c.stands);
    }
    // An unknown code about a casting user only releases it; about the own player it does nothing.
    Receive(play::SkillCasting(300, kUser, kOwn));
    s.kit.host.stopped.clear();
    Receive(play::SkillFail(300, kUser, kOwn, -102));
    EXPECT_EQ(user->m_iMagicAni, 12);
    EXPECT_EQ(s.kit.host.stopped, (std::vector<Stopped>{{kUser, 900, -1, true}, {kUser, 900, -2, true}}));
    s.kit.host.stopped.clear();
    s.kit.host.messages.clear();
    me.m_iCastingSkill = 300;
    Receive(play::SkillFail(300, kOwn, kUser, -102));
    EXPECT_EQ(me.m_iCastingSkill, 300);
    EXPECT_TRUE(s.kit.host.stopped.empty());
    EXPECT_TRUE(s.kit.host.messages.empty());
    me.m_iCastingSkill = -1;

    // The end of a projectile: the own ones and an NPC's at the own player free their serial; another
    // caster's is stopped by its serial.
    s.kit.host.aimed.clear();
    const std::int32_t own = mng.AllocFlyingSerials(300, 1);
    const std::int32_t npcs = mng.AllocFlyingSerials(300, 1);
    Receive(play::SkillFail(300, kOwn, kUser, -101, std::int16_t(own), 3, 0, 4));
    Receive(play::SkillFail(300, kNpc, kOwn, -101, std::int16_t(npcs)));
    EXPECT_TRUE(mng.FlyingSerials().empty());
    EXPECT_EQ(s.kit.host.aimed[0], (Aimed{kOwn, 4, 920, kUser, 4, 0, -1}));
    s.kit.host.stopped.clear();
    s.kit.host.effects.clear();
    Receive(play::SkillFail(300, kUser, 99, -101, 6, 3, 0, 4));
    // (The user still casts: it is released first.)
    EXPECT_EQ(s.kit.host.stopped,
              (std::vector<Stopped>{{kUser, 900, -1, true}, {kUser, 900, -2, true}, {kUser, 910, 6, false}}));
    // A target that is not there: the hit shows at the packet's point.
    ASSERT_EQ(s.kit.host.effects.size(), 1u);
    EXPECT_EQ(s.kit.host.effects[0].target, (__Vector3{3, 0, 4}));

    // An arrow that hits the own player may break its cast.
    me.m_iCastingSkill = 300;
    Receive(play::SkillFail(302, kNpc, kOwn, -101, 0));
    EXPECT_EQ(me.m_iCastingSkill, -1);
    EXPECT_EQ(s.SkillPackets().back(), play::SkillFail(300, kOwn, kOwn, -100));
}

TEST_F(SkillPackets, ShortAndUnknownPacketsReadZerosAndChangeNothingUnsound)
{
    s.skills = {SkillKit::Skill(0, 3, 7)};
    Mng();
    // A casting packet cut after the skill number: caster 0, target 0 — nobody.
    Receive(Bytes{0x31, 0x01, 0, 0, 0, 0});
    Receive(Bytes{0x31, 0x09, 1, 2, 3});
    Receive(Bytes{0x31});
    Receive(Bytes{0x31, 0x05});
    EXPECT_TRUE(s.kit.host.sent.empty());
    EXPECT_TRUE(s.kit.host.aimed.empty());
    EXPECT_FLOAT_EQ(s.kit.own.m_fAttackAniSpeed, 1.0f);
}

} // namespace
