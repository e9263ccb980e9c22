// The blow at a strike frame: where it lands, its sound and effect, and how the target reacts.
#include "client/players/CPlayerBase.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/shape/CR4Shape.h"
#include "tests/client/players/PlayerTestKit.h"
#include "tools/fixtures/CharacterWriter.h"

namespace {

// Plays attack animations between two characters and checks what the struck one shows, then calls
// the hand effect and the blade's reach directly. Duel stands an attacker and a target 1.2 apart,
// and Swing starts an attack and ticks the attacker until ProcessAttackHit reports a blow. The
// outcome is chosen beforehand through the target's m_fTimeDead, the attacker's plugs and its
// target id, so these are set before Swing. The host adds each effect to one list, so a test that
// counts effects after an earlier blow clears the list first.
constexpr int kHitSound = 100;

struct Duel {
    explicit Duel(PlayerKit& kit) : kit(kit)
    {
        // Rule 5 makes even two users of one nation without a clan hostile, as the cases in
        // CPlayerBaseTest.cpp show; under rule 0 users are not hostile to each other.
        kit.own.m_byZoneRule = 5;
        attacker = kit.AddUser(60, {0, 0, 0});
        target = kit.AddUser(61, {0, 0, 1.2f});
        attacker->InitSoundsAndFonts(0);
        target->InitSoundsAndFonts(0);
        TableCol::ItemKind(sword) = 21;
        // The target is known both by this id and by the pointer Swing passes to Action, so a test
        // that changes duel.target has to change m_iIDTarget too.
        attacker->m_iIDTarget = target->m_iID;
    }
    // Swings until a blow lands or a second passes; the attack animation's strike frame comes once.
    bool Swing()
    {
        // Standing first ends what an earlier swing left behind, so one Duel can swing several
        // times and each attack starts anew.
        attacker->Action(PSA_STAND, false, nullptr, true);
        if (!attacker->Action(PSA_ATTACK, false, target, false))
            return false;
        // The blow is asked for before each tick, so a landing blow returns at once and the caller
        // sees the target just as the blow left it. Only the attacker is ticked, and the qualified
        // call runs the base class step itself.
        for (int i = 0; i < 40; ++i)
            if (attacker->ProcessAttackHit())
                return true;
            else
                attacker->CPlayerBase::Tick();
        return false;
    }
    PlayerKit& kit;
    CPlayerOther* attacker = nullptr;
    CPlayerOther* target = nullptr;
    __TABLE_ITEM_BASIC sword;
};

} // namespace

TEST(PlayerAttack, ABlowMakesTheTargetFlinchWithItsSoundsAndThePlainHitEffect)
{
    PlayerKit kit;
    Duel duel(kit);
    ASSERT_TRUE(duel.Swing());
    EXPECT_EQ(duel.target->ActionState(), PSA_STRUCK);
    EXPECT_FLOAT_EQ(duel.target->m_fFlashLength, 0.3f);
    EXPECT_FLOAT_EQ(duel.target->m_fFlashColour[1], 0.2f);
    const std::vector<int> played = kit.host.PlayedIds();
    // Both ids are searched for anywhere in the list, so other sounds and their order do not
    // matter.
    EXPECT_NE(std::find(played.begin(), played.end(), kHitSound), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), kStruck), played.end());
    ASSERT_EQ(kit.host.effects.size(), 1u);
    const RecordingPlayerHost::Effect& e = kit.host.effects[0];
    // No item with an element is held here, so the plain effect shows instead of one of 10031 to
    // 10034. Its source is the struck character, 61, and not the attacker, 60.
    EXPECT_EQ(e.fxId, 10002);
    EXPECT_EQ(e.sourceId, 61);
    EXPECT_EQ(e.moveType, -1);
    // The blow lands between the two, a third of the target's height from its middle toward the attacker.
    EXPECT_GT(e.target.z, 0.0f);
    EXPECT_LT(e.target.z, 1.2f);
    EXPECT_GT(e.target.y, 0.0f);
}

TEST(PlayerAttack, AKillingBlowPushesTheTargetAwayAndAMissOrTheDeadShowNothing)
{
    PlayerKit kit;
    Duel duel(kit);
    duel.attacker->SetPlug(0, "", &duel.sword, nullptr); // a kind-21 blade: dying kind 1
    // This turns the coming blow into a killing one; the test above leaves it alone and gets
    // PSA_STRUCK.
    duel.target->m_fTimeDead = 0.1f;
    ASSERT_TRUE(duel.Swing());
    EXPECT_EQ(duel.target->ActionState(), PSA_DYING);
    EXPECT_EQ(duel.target->m_eStateDying, 1);
    // The target stands at z 1.2 and the attacker at z 0, so the unit direction between them is (0
    // - 1.2) / 1.2 = -1.
    EXPECT_NEAR(duel.target->m_vDirDying.z, -1.0f, 1e-5f) << "toward the attacker";
    EXPECT_EQ(kit.host.effects.size(), 1u);

    // Already dying: nothing more is shown, but the blow counts.
    kit.host.effects.clear();
    ASSERT_TRUE(duel.Swing());
    EXPECT_TRUE(kit.host.effects.empty());

    // A missed attack on a caster shows nothing either.
    CPlayerOther* caster = kit.AddUser(62, {0, 0, 1.2f});
    // The flag sits on the struck character, not on the attacker. Swing still returns true, so its
    // result says that the strike frame was handled and not that anything was shown.
    caster->m_bAttackMissed = 1;
    duel.target = caster;
    duel.attacker->m_iIDTarget = 62;
    ASSERT_TRUE(duel.Swing());
    EXPECT_EQ(caster->ActionState(), PSA_STAND);
    EXPECT_TRUE(kit.host.effects.empty());

    // Without a right-hand item a killing blow gives dying kind 2.
    CPlayerOther* victim = kit.AddUser(63, {0, 0, 1.2f});
    victim->m_fTimeDead = 0.1f;
    duel.target = victim;
    duel.attacker->m_iIDTarget = 63;
    duel.attacker->SetPlug(0, "", nullptr, nullptr);
    ASSERT_TRUE(duel.Swing());
    EXPECT_EQ(victim->m_eStateDying, 2);
}

TEST(PlayerAttack, StrikeFramesOfZeroNeverStrike)
{
    PlayerKit kit;
    Duel duel(kit);
    std::vector<__AnimEntry> table = fixtures::MakeHumanoidAnimations();
    for (__AnimEntry& e : table)
        e.fFrmStrike0 = e.fFrmStrike1 = 0.0f;
    fixtures::BinaryWriter w;
    fixtures::WriteAnimTable(w, table);
    fixtures::SaveDataFile(kit.dir.Path(), "Chr\\nostrike.r4anim", w);
    // Duel has already dressed both fighters, so the changed table replaces the attacker's alone,
    // after construction.
    duel.attacker->Model().SetAnimControl("Chr\\nostrike.r4anim");
    // A strike frame of 0 means no strike at all, not a strike as the animation starts.
    EXPECT_FALSE(duel.Swing());
    EXPECT_TRUE(kit.host.effects.empty());
    EXPECT_EQ(duel.target->ActionState(), PSA_STAND);
}

TEST(PlayerAttack, TheHitEffectFollowsTheWeaponsElementFourthBeforeThird)
{
    PlayerKit kit;
    Duel duel(kit);
    // At grade 3 an attribute counts from 64, so 63 gives nothing, while at grade 4 a 2 is enough.
    // The effect is 10031 plus the attribute's index: the second one, index 1, gives 10032. The
    // first case fills the third and fourth alike, and the fourth wins with 10034.
    struct Case {
        int grade, a0, a1, a2, a3, effect;
    } cases[] = {{3, 0, 0, 64, 64, 10034}, {3, 64, 0, 0, 0, 10031}, {4, 0, 2, 0, 0, 10032},
                 {3, 0, 0, 64, 0, 10033}, {4, 0, 0, 0, 0, 0},      {3, 63, 0, 0, 0, 0}};
    // Sized once and declared outside the loop, so the rows keep their addresses while the plug
    // refers to them and exts[3] can be used again below.
    std::vector<__TABLE_ITEM_EXT> exts(std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        __TABLE_ITEM_EXT& ext = exts[k];
        TableCol::ExtGrade(ext) = std::uint8_t(c.grade);
        const int values[4] = {c.a0, c.a1, c.a2, c.a3};
        for (int i = 0; i < 4; ++i)
            TableCol::ExtAttribute(ext, i) = std::uint8_t(values[i]);
        duel.attacker->SetPlug(1, "", &duel.sword, &ext);
        kit.host.effects.clear();
        EXPECT_EQ(duel.attacker->TriggerHandHitEffect(1, duel.target, {1, 2, 3}), c.effect != 0);
        if (c.effect) {
            ASSERT_EQ(kit.host.effects.size(), 1u);
            EXPECT_EQ(kit.host.effects[0].fxId, c.effect);
            EXPECT_EQ(kit.host.effects[0].target, (__Vector3{1, 2, 3}));
        }
    }
    EXPECT_FALSE(duel.attacker->TriggerHandHitEffect(2, duel.target, {}));
    EXPECT_FALSE(duel.attacker->TriggerHandHitEffect(0, duel.target, {})) << "no right-hand extension";

    // A left-hand element decides when the right hand has none.
    duel.attacker->SetPlug(1, "", &duel.sword, &exts[3]);
    kit.host.effects.clear();
    ASSERT_TRUE(duel.Swing());
    EXPECT_EQ(kit.host.effects.front().fxId, 10033);
}

TEST(PlayerAttack, TheBladeReachesOnlyWhatIsInFrontOfItAndPlacedObjectsNeedAMesh)
{
    PlayerKit kit;
    Duel duel(kit);
    duel.attacker->SetPlug(0, kit.files.sword, &duel.sword, nullptr);
    // A value no test would produce, so the check below proves that a failed reach leaves the
    // caller's point untouched.
    __Vector3 hit{9, 9, 9};
    EXPECT_FALSE(duel.attacker->WeaponHitTest(nullptr, 0, hit));
    EXPECT_FALSE(duel.attacker->WeaponHitTest(duel.target, -1, hit));
    EXPECT_FALSE(duel.attacker->WeaponHitTest(duel.target, 4, hit));
    EXPECT_FALSE(duel.attacker->WeaponHitTest(duel.target, 1, hit)) << "an empty left hand has no blade";
    EXPECT_EQ(hit, (__Vector3{9, 9, 9}));

    // A target far away is not reached.
    duel.target->SetPosition({0, 0, 30});
    duel.target->Model().Tick();
    EXPECT_FALSE(duel.attacker->WeaponHitTest(duel.target, 0, hit));

    // An object without joints or a collision mesh is never struck.
    CR4Shape gate;
    auto owned = std::make_unique<CPlayerNPC>();
    owned->SetIDAndName(64, "gate", 0);
    owned->m_pShapeExtraRef = &gate;
    kit.others.AddNPC(std::move(owned));
    duel.attacker->m_iIDTarget = 64;
    duel.attacker->Action(PSA_STAND, false, nullptr, true);
    ASSERT_TRUE(duel.attacker->Action(PSA_ATTACK, false, kit.others.NPCGetByID(64, false), true));
    bool struck = false;
    // The loop of Swing is repeated here because duel.target can only hold a CPlayerOther, and
    // this target is an NPC.
    for (int i = 0; i < 40 && !struck; ++i) {
        struck = duel.attacker->ProcessAttackHit();
        duel.attacker->CPlayerBase::Tick();
    }
    EXPECT_FALSE(struck);
    kit.others.DeleteCharacter(64); // before the gate goes
}
