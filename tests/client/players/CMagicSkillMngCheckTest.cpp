// The skill manager's tables and the checks before a skill is used: the texts each refusal shows, the
// weapons, the consumed items, active buffs and the line of sight.
#include "client/players/CMagicSkillMng.h"

#include "tests/client/players/SkillTestKit.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every kind table gets one row with its own id and one distinctive column value, so a file loaded
// into the wrong table shows up as a missing row or a wrong number.
TEST(SkillTables, TheFiveKindTablesLoadFromTheirFiles)
{
    SkillKit s;
    __TABLE_UPC_SKILL_TYPE_1 m;
    m.dwID = 11;
    TableCol::MeleeAnimationCount(m) = 3;
    __TABLE_UPC_SKILL_TYPE_2 a;
    a.dwID = 12;
    TableCol::ArcheryArrowCount(a) = 5;
    __TABLE_UPC_SKILL_TYPE_3 g;
    g.dwID = 13;
    TableCol::MagicAttribute(g) = 3;
    __TABLE_UPC_SKILL_TYPE_4 b;
    b.dwID = 14;
    TableCol::BuffResistance(b, 5) = 7;
    __TABLE_UPC_SKILL_TYPE_7 r;
    r.dwID = 17;
    TableCol::AreaRadius(r) = 6;
    s.melee = {m};
    s.archery = {a};
    s.magic = {g};
    s.buffs = {b};
    s.areas = {r};
    CMagicSkillMng& mng = s.Manager();
    ASSERT_NE(mng.MeleeRow(11), nullptr);
    EXPECT_EQ(TableCol::MeleeAnimationCount(*mng.MeleeRow(11)), 3);
    EXPECT_EQ(TableCol::ArcheryArrowCount(*mng.ArcheryRow(12)), 5);
    EXPECT_EQ(TableCol::MagicAttribute(*mng.MagicRow(13)), 3);
    EXPECT_EQ(TableCol::BuffResistance(*mng.BuffRow(14), 5), 7);
    EXPECT_EQ(TableCol::AreaRadius(*mng.AreaRow(17)), 6);
    // Id 12 exists in the archery table, so a null here shows that the lookups do not share one
    // table.
    EXPECT_EQ(mng.MeleeRow(12), nullptr);
    // No cast has happened yet: these are the manager's idle values, with -1 meaning no target, no
    // ring and no animation.
    EXPECT_EQ(mng.CastTargetID(), -1);
    EXPECT_EQ(mng.RingSize(), -1.0f);
    EXPECT_EQ(TableCol::SkillCastAnimation(mng.AreaSkill()), -1);
}

// Runs one table of cases through CheckValidSkill. A case changes the own player or the skill row,
// then states the result and the one text expected, so a refusal that shows a second text fails as
// well.
TEST(SkillChecks, EachRefusalShowsItsTextInOrder)
{
    static constexpr std::uint32_t kItem = 500000;
    struct Case {
        const char* name;
        std::function<void(SkillKit&, __TABLE_UPC_SKILL&)> setup;
        bool valid;
        const char* text; // "" for a silent result
    } cases[] = {
        {"nothing needed", [](SkillKit&, __TABLE_UPC_SKILL&) {}, true, ""},
        {"another group's class", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillNeedClass(k) = 1075; }, false, "T4003"},
        {"the own group's class and tree", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillNeedClass(k) = 2055; }, true, ""},
        {"an unknown group is not tested",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             // Class 99 falls in no group, so the same need of 1075 that refuses the default
             // player above passes here.
             s.kit.own.m_eClass = 99;
             TableCol::SkillNeedClass(k) = 1075;
         },
         true, ""},
        {"MP of a group-0 player", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillMPCost(k) = 1001; }, false, "T4008"},
        {"MP of a group-2 player",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             s.kit.own.m_eClass = 203;
             TableCol::SkillMPCost(k) = 1001;
         },
         false, "T3004"},
        {"MP of a player of no group",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             // The text for missing MP depends on the class group. Without a group there is no
             // text to show, but the skill is still refused.
             s.kit.own.m_eClass = 99;
             TableCol::SkillMPCost(k) = 1001;
         },
         false, ""},
        {"HP cost 9999", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillHPCost(k) = 9999; }, false, "T4006"},
        {"HP cost 10000 needs none", [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             // With 1 HP left a cost of 10000 still passes, while 9999 is refused above: 10000 is
             // exempt from the HP test and is not compared as an amount.
             s.kit.own.m_iHP = 1;
             TableCol::SkillHPCost(k) = 10000;
         },
         true, ""},
        {"any weapon with empty hands", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillNeedWeapon(k) = 0; }, false, "T7658"},
        {"the wrong weapon class",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             // Need 2 refuses a weapon of class 31 but accepts class 21 in the next case, where
             // the hand holding it is the left one.
             TableCol::SkillNeedWeapon(k) = 2;
             s.Hold(s.kit.own, 0, 31);
         },
         false, "T4005"},
        {"the weapon class in the left hand",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             TableCol::SkillNeedWeapon(k) = 2;
             s.Hold(s.kit.own, 1, 21);
         },
         true, ""},
        {"a consumed item missing", [](SkillKit&, __TABLE_UPC_SKILL& k) { TableCol::SkillNeedItem(k) = kItem; }, false, "T4007"},
        {"a consumed item in the bag",
         [](SkillKit& s, __TABLE_UPC_SKILL& k) {
             TableCol::SkillNeedItem(k) = kItem;
             s.proc.bagCounts[kItem] = 1;
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh kit for each case keeps the class, HP, held weapons, bag and messages of one
        // case from leaking into the next.
        SkillKit s;
        __TABLE_ITEM_BASIC basic;
        s.PutItem(kItem, basic, {});
        __TABLE_UPC_SKILL skill = SkillKit::Skill(900, 3, 7);
        // The setup must run before the row is copied into s.skills and before Manager() is
        // called; a later change to this local row would not reach the manager.
        c.setup(s, skill);
        s.skills = {skill};
        CMagicSkillMng& mng = s.Manager();
        EXPECT_EQ(mng.CheckValidSkill(-1, s.Row(900)), c.valid);
        // A silent result must give an empty list, not a list holding an empty text.
        EXPECT_EQ(s.Messages(), c.text[0] ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        // Silent cases have no first message, so the colour is read only when there is one.
        if (!s.kit.host.messages.empty()) {
            EXPECT_EQ(s.kit.host.messages[0].second, 0xFFFFFF00u);
        }
        // The windows' silent check agrees wherever the refusal is not about the class.
        if (std::string(c.name) != "another group's class") {
            EXPECT_EQ(mng.IsSkillUsable(s.Row(900)), c.valid);
        }
    }
}

// A need of 0 passes the kind test with empty hands but fails the held test, whereas a need of 9
// passes both. A caller that wants a weapon in hand therefore cannot rely on CheckWeaponKind
// alone.
TEST(SkillChecks, WeaponKindAndWeaponHeldAreSeparateTests)
{
    SkillKit s;
    __TABLE_UPC_SKILL any = SkillKit::Skill(1, 1, 7), none = SkillKit::Skill(2, 1, 7);
    TableCol::SkillNeedWeapon(any) = 0;
    TableCol::SkillNeedWeapon(none) = 9;
    s.skills = {any, none};
    CMagicSkillMng& mng = s.Manager();
    EXPECT_TRUE(mng.CheckWeaponKind(s.Row(1)));
    EXPECT_FALSE(mng.CheckWeaponHeld(s.Row(1)));
    EXPECT_TRUE(mng.CheckWeaponKind(s.Row(2)));
    EXPECT_TRUE(mng.CheckWeaponHeld(s.Row(2)));
    s.Hold(s.kit.own, 1, 60); // a shield is no weapon
    EXPECT_FALSE(mng.CheckWeaponHeld(s.Row(1)));
    // The shield stays in the other hand, so this also shows that a shield does not hide a real
    // weapon.
    s.Hold(s.kit.own, 0, 130);
    EXPECT_TRUE(mng.CheckWeaponHeld(s.Row(1)));
}

// Covers two rules of CheckNeedItem: archery skills need as many items as their arrow count, and
// the consumed item must suit the player's race, class, level and stats, with the extension's
// bonuses added to the item's own requirements.
TEST(SkillChecks, ConsumedItemsCountArrowsAndMustSuitTheUsedItemRules)
{
    constexpr std::uint32_t kArrows = 600000, kScroll = 700000;
    SkillKit s;
    __TABLE_ITEM_BASIC arrows, scroll;
    TableCol::ItemSlot(scroll) = 17;
    TableCol::ItemRace(scroll) = 1;
    TableCol::ItemClass(scroll) = 1; // class group 0
    TableCol::ItemLevel(scroll) = 10;
    TableCol::ItemRequiredStat(scroll, 0) = 50;
    TableCol::ItemRequiredStat(scroll, 4) = 20;
    __TABLE_ITEM_EXT plain, harder;
    // The extension id is added to the item's base number, so the scroll with this extension is
    // item 700003, which is what the read skill asks for.
    harder.dwID = 3;
    TableCol::ExtLevelBonus(harder) = 5;
    TableCol::ExtRequiredStatBonus(harder, 0) = 10;
    s.PutItem(kArrows, arrows, plain);
    s.PutItem(kScroll, scroll, harder);

    __TABLE_UPC_SKILL volley = SkillKit::Skill(10, 2, 7), noRow = SkillKit::Skill(11, 1, 7), read = SkillKit::Skill(12, 4, 1);
    TableCol::SkillType2(noRow) = 2; // archery as its second type, without an archery row
    TableCol::SkillNeedItem(volley) = TableCol::SkillNeedItem(noRow) = std::int32_t(kArrows);
    TableCol::SkillNeedItem(read) = std::int32_t(kScroll + 3);
    __TABLE_UPC_SKILL_TYPE_2 five;
    five.dwID = 10;
    TableCol::ArcheryArrowCount(five) = 5;
    s.archery = {five};
    s.skills = {volley, noRow, read};
    CMagicSkillMng& mng = s.Manager();

    // The optional second argument reports that the items themselves are lacking, which separates
    // this refusal from the others.
    bool missing = false;
    s.proc.bagCounts[kArrows] = 4;
    EXPECT_FALSE(mng.CheckNeedItem(s.Row(10), &missing));
    EXPECT_TRUE(missing);
    // Exactly the arrow count is enough: 4 of 5 fails and 5 of 5 passes.
    s.proc.bagCounts[kArrows] = 5;
    EXPECT_TRUE(mng.CheckNeedItem(s.Row(10)));
    // Still true from the first call, so it is cleared to prove that the next refusal leaves it
    // alone. The bag holds enough arrows; what fails is the missing archery row.
    missing = false;
    EXPECT_FALSE(mng.CheckNeedItem(s.Row(11), &missing));
    EXPECT_FALSE(missing);

    s.proc.bagCounts[kScroll + 3] = 1;
    CPlayerMySelf& me = s.kit.own;
    // The values sit exactly on the limits: level 10 + 5 = 15, strength 50 + 10 = 60, and 20 for
    // the last stat, which has no bonus. One point less in any of them must fail.
    me.m_iLevel = 15;
    me.m_iStrength = 60;
    me.m_iMagicPower = 20;
    struct Case {
        const char* name;
        std::function<void(CPlayerMySelf&)> change;
        bool ok;
    } cases[] = {
        {"suits", [](CPlayerMySelf&) {}, true},
        {"another race", [](CPlayerMySelf& m) { m.m_eRace = 2; }, false},
        {"a class of another group", [](CPlayerMySelf& m) { m.m_eClass = 102; }, false},
        {"level below item and extension", [](CPlayerMySelf& m) { m.m_iLevel = 14; }, false},
        {"strength below item and extension", [](CPlayerMySelf& m) { m.m_iStrength = 59; }, false},
        {"magic attack below", [](CPlayerMySelf& m) { m.m_iMagicPower = 19; }, false},
    };
    for (const Case& c : cases) {
        // The cases share one player and one manager, so the changed fields are saved here and put
        // back after the check.
        const auto race = me.m_eRace;
        const auto cls = me.m_eClass;
        const auto level = me.m_iLevel, str = me.m_iStrength, mag = me.m_iMagicPower;
        c.change(me);
        EXPECT_EQ(mng.CheckNeedItem(s.Row(12)), c.ok) << c.name;
        me.m_eRace = race;
        me.m_eClass = cls;
        me.m_iLevel = level;
        me.m_iStrength = str;
        me.m_iMagicPower = mag;
    }

    // An item number without rows is logged.
    LogCapture log;
    // Five pieces would satisfy the count, so the refusal comes from number 600009 having no rows.
    s.proc.bagCounts[kArrows + 9] = 5;
    // Changes the kit's own copy of the row and passes its address directly, so the tables need
    // not be loaded again.
    TableCol::SkillNeedItem(s.skills[0]) = std::int32_t(kArrows + 9);
    EXPECT_FALSE(mng.CheckNeedItem(&s.skills[0]));
    EXPECT_TRUE(log.Has("MyInfo - Inv - Unknown Item 600009, IDNumber"));
}

// A wall stands at x = 1 and the target at x = 3. Whether the wall matters depends on the skill's
// kind, and for some kinds also on the target: kind 7 is refused for a hostile user but not for a
// friendly one, and kind 25 for a dead user but not for a living one.
TEST(SkillChecks, SightToTheTargetCountsForTheKindsThatNeedIt)
{
    struct Case {
        int kind;
        bool hostile;
        bool dead;
        bool valid;
    } cases[] = {
        {7, true, false, false}, {7, false, false, true}, {5, false, false, false}, {8, true, false, false},
        {25, false, true, false}, {25, false, false, true}, {3, false, false, true},
    };
    for (const Case& c : cases) {
        SkillKit s;
        s.world.hasWall = true;
        s.world.wallX = 1.0f;
        CPlayerOther* other = s.kit.AddUser(20, {3, 0, 0});
        // Nation 2 makes the user hostile to the own player, and nation 1 makes it friendly.
        other->m_eNation = c.hostile ? 2 : 1;
        if (c.dead)
            other->m_eState = PSA_DEAD;
        s.skills = {SkillKit::Skill(1, 3, c.kind)};
        CMagicSkillMng& mng = s.Manager();
        EXPECT_EQ(mng.CheckValidSkill(20, s.Row(1)), c.valid) << c.kind << " " << c.hostile;
        EXPECT_EQ(s.Messages(), c.valid ? std::vector<std::string>{} : std::vector<std::string>{"T4010"});
        // Repeating the check without the wall shows that the wall alone caused the refusal. The
        // messages are compared before this, while they come from the first check only.
        s.world.hasWall = false;
        EXPECT_TRUE(mng.CheckValidSkill(20, s.Row(1)));
    }
}

// An active effect blocks a skill that would put the same effect on the own player again, and the
// block lifts when the effect's key ends. Both skills are checked before, during and after their
// effects.
TEST(SkillChecks, ActiveEffectsRefuseTheSameBuffOrHealSilently)
{
    SkillKit s;
    __TABLE_UPC_SKILL haste = SkillKit::Skill(30, 4, 1), heal = SkillKit::Skill(31, 3, 1);
    __TABLE_UPC_SKILL_TYPE_4 buff;
    buff.dwID = 30;
    // The category is also the key under which the buff is stored and later ended.
    TableCol::BuffCategory(buff) = 5;
    TableCol::BuffAttackSpeedPercent(buff) = 125;
    TableCol::BuffDuration(buff) = 60;
    __TABLE_UPC_SKILL_TYPE_3 overTime;
    overTime.dwID = 31;
    TableCol::MagicAmountOverTime(overTime) = 5; // key 100
    TableCol::MagicDuration(overTime) = 10;
    s.buffs = {buff};
    s.magic = {overTime};
    s.skills = {haste, heal};
    CMagicSkillMng& mng = s.Manager();
    EXPECT_TRUE(mng.CheckValidSkill(-1, s.Row(30)));
    EXPECT_TRUE(mng.CheckValidSkill(-1, s.Row(31)));

    // Caster and target are both id 1, the own player, so the effects are recorded as active on
    // it.
    mng.MsgRecv_Effecting({SkillPacket::Effecting, 30, 1, 1});
    mng.MsgRecv_Effecting({SkillPacket::Effecting, 31, 1, 1});
    // 125 percent becomes a factor of 1.25.
    EXPECT_FLOAT_EQ(mng.AttackSpeedFactor(), 1.25f);
    EXPECT_FALSE(mng.CheckValidSkill(-1, s.Row(30)));
    EXPECT_FALSE(mng.CheckValidSkill(-1, s.Row(31)));
    EXPECT_TRUE(s.Messages().empty());

    // The end is given by key and not by skill number: 5 ends skill 30, and 100 ends the heal over
    // time of skill 31.
    mng.MsgRecv_BuffEnd(5);
    mng.MsgRecv_BuffEnd(100);
    EXPECT_TRUE(mng.CheckValidSkill(-1, s.Row(30)));
    EXPECT_TRUE(mng.CheckValidSkill(-1, s.Row(31)));
}

} // namespace
