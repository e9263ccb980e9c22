#pragma once
// The one map from what a column means to the record member that holds it, for the table columns the
// records name only by their number (see GameTableRecords.h). Every subsystem reads such columns through
// these accessors, so a column's meaning is decided once; docs/table-columns.md lists the decisions.
//
// Each accessor takes a row, const or not, and gives a reference to the member: readers read it, the
// fixture and demo writers fill rows through the same names.
#include "R4Base/tables/GameTableRecords.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace TableCol {

template <typename Row, typename Record>
concept RowOf = std::is_same_v<std::remove_const_t<Row>, Record>;

// --- looks rows (__TABLE_PLAYER_LOOKS): the default looks of a race, and the NPC looks ---

// The three texts, a block of ten texts (the default file of model slot 0..9), three more texts, then
// eighteen numbers 0..17.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksJointFile(R& r) { return r.szCol2; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksAnimFile(R& r) { return r.szCol3; }
// The default file of body part 0..5 (2 face, 5 hair; the face and hair take their index into the name).
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksPartFile(R& r, int part) { return r.szPartFiles[part]; }
// The whole-character file; when not empty it replaces skeleton, animations and parts.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksCharacterFile(R& r) { return r.szCol15; }
// The effect plug file attached to the model.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksFXPlugFile(R& r) { return r.szCol16; }
// The joints of the right-hand plug, of the left-hand plug, and of the left-hand plug holding a shield.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksRightHandJoint(R& r) { return r.iCol18; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksLeftHandJoint(R& r) { return r.iCol19; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksShieldJoint(R& r) { return r.iCol20; }
// Sound-table numbers of the character's sounds.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksFootstepSound(R& r) { return r.iCol22; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksAttackSound(R& r) { return r.iCol23; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksStruckSound(R& r) { return r.iCol25; }
// i 0 or 1: the two dying sounds.
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksDyingSound(R& r, int i) { return i == 0 ? r.iCol27 : r.iCol28; }
template <RowOf<__TABLE_PLAYER_LOOKS> R> constexpr auto& LooksIdleSound(R& r) { return r.iCol29; }

// --- basic item rows (__TABLE_ITEM_BASIC) ---

// The item's name; it may hold "<selfname>", which the game replaces by the own character's name.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemName(R& r) { return r.szCol2; }
// The item kind: 11..52 and 70..130 weapons (CGameBase::IsWeaponKind), 60 shield, 255 an item counted in
// its durability.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemKind(R& r) { return r.byCol11; }
// The equipment slot code that picks the plug or body part (CGameBase::BuildItemFileNames).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemSlot(R& r) { return r.bySlot; }
// Non-zero when the item hides the model part next to its own: upper-body armour that also covers the
// lower body, a head item that replaces the hair.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemCovers(R& r) { return r.byCol10; }
// The sound-table number of the item's strike (weapons).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemAttackSound(R& r) { return r.iCol8; }
// The weapon's length in tenths of a unit (the tooltip's reach value).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemLength(R& r) { return r.sCol17; }
// The maximum durability before the extension's bonus.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemMaxDurability(R& r) { return r.sCol19; }
// The weapon's swing delay in hundredths of a second (the tooltip's speed value).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemAttackDelay(R& r) { return r.sCol16; }
// The race that may use the item (0 any) and its class value: 0 any class, 1..4 the class groups 0..3,
// 5..12 one job pair (5: 105 and 205 .. 12: 112 and 212), other values one class code.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemRace(R& r) { return r.byCol13; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemClass(R& r) { return r.byCol14; }
// How the amount is kept: 1 countable up to 9999 in one entry, 3 countable up to 500, others single items.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemCountKind(R& r) { return r.byCol23; }
// The level needed to use the item.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemLevel(R& r) { return r.byCol26; }
// The stat needed to use the item, i 0..4: strength, stamina, dexterity, intelligence, magic attack.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemRequiredStat(R& r, int i)
{
    constexpr std::uint8_t __TABLE_ITEM_BASIC::*columns[5] = {&__TABLE_ITEM_BASIC::byCol29, &__TABLE_ITEM_BASIC::byCol30,
                                                              &__TABLE_ITEM_BASIC::byCol31, &__TABLE_ITEM_BASIC::byCol32,
                                                              &__TABLE_ITEM_BASIC::byCol33};
    return r.*columns[i];
}

// The item's description (the tooltip's last lines).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemDescription(R& r) { return r.szCol3; }
// The three further values the item tooltip shows: the damage (text 4525, with the extension's bonus), the
// defence (text 4526, with the extension's bonus) and a value in tenths (text 4553).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemDamage(R& r) { return r.sCol15; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemDefence(R& r) { return r.sCol22; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemTenthsValue(R& r) { return r.sCol18; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemWeight(R& r) { return r.iCol20; }
// The price; an NPC buys the item back for a sixth of it unless the sale rule is 1 (full price).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemPrice(R& r) { return r.iCol21; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemSaleRule(R& r) { return r.iCol9; }
// 255: the item may serve as an upgrade material.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemUpgradeMaterial(R& r) { return r.iCol24; }
// The skill that using the item casts (0 none; item skills are numbered from 450000).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemUseSkill(R& r) { return r.iCol25; }
// The two further requirements (the two values the character record carries just before the level).
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemRequirementA(R& r) { return r.byCol27; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemRequirementB(R& r) { return r.byCol28; }
// The upgrade rules: the grade-5 count, the trade group (an NPC shop compares it with its trade id / 1000)
// and the upgrade class.
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemGrade5Count(R& r) { return r.byCol34; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemTradeGroup(R& r) { return r.byCol35; }
template <RowOf<__TABLE_ITEM_BASIC> R> constexpr auto& ItemUpgradeClass(R& r) { return r.byCol36; }

// --- item extension rows (__TABLE_ITEM_EXT) ---

// The extension's name (shown for unique items; may hold "<selfname>" as the basic name does).
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtName(R& r) { return r.szCol1; }
// The extension's grade: 0 normal, 1 magic, 2 rare, 3 craft, 4 unique, 5 upgrade.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtGrade(R& r) { return r.byCol7; }
// The four element values in a row (i 0..3) that choose a weapon's glow and hit effect.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtAttribute(R& r, int i)
{
    constexpr std::uint8_t __TABLE_ITEM_EXT::*columns[4] = {&__TABLE_ITEM_EXT::byCol21, &__TABLE_ITEM_EXT::byCol22,
                                                            &__TABLE_ITEM_EXT::byCol23, &__TABLE_ITEM_EXT::byCol24};
    return r.*columns[i];
}
// Added to the basic row's maximum durability.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtDurabilityBonus(R& r) { return r.sCol19; }
// The swing delay of the weapon in percent of the basic row's (the tooltip's speed bonus).
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtAttackDelayPercent(R& r) { return r.sCol9; }
// The bonuses the item tooltip lists, in the order of the row: i 0..10 the eleven 16-bit bonuses of
// columns 8..18 (the tooltip's texts 4525, 4502-4506 (the speed, ExtAttackDelayPercent), 4534, 4515,
// 4526, 4530, 4532, 4529, 4528, 4531, 4527); i 0..6 the seven byte bonuses of columns 21..27 (texts 4508
// to 4514; the first four are the element values of ExtAttribute); i 0..12 the thirteen 16-bit bonuses
// of columns 30..42 (texts 4521, 4802, 4518, 4520, 4517, 4519, 4522, 4548, 4549, 4547, 4550, 4551, 4546).
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtBonus(R& r, int i)
{
    constexpr std::int16_t __TABLE_ITEM_EXT::*columns[11] = {
        &__TABLE_ITEM_EXT::sCol8,  &__TABLE_ITEM_EXT::sCol9,  &__TABLE_ITEM_EXT::sCol10, &__TABLE_ITEM_EXT::sCol11,
        &__TABLE_ITEM_EXT::sCol12, &__TABLE_ITEM_EXT::sCol13, &__TABLE_ITEM_EXT::sCol14, &__TABLE_ITEM_EXT::sCol15,
        &__TABLE_ITEM_EXT::sCol16, &__TABLE_ITEM_EXT::sCol17, &__TABLE_ITEM_EXT::sCol18};
    return r.*columns[i];
}
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtByteBonus(R& r, int i)
{
    constexpr std::uint8_t __TABLE_ITEM_EXT::*columns[7] = {
        &__TABLE_ITEM_EXT::byCol21, &__TABLE_ITEM_EXT::byCol22, &__TABLE_ITEM_EXT::byCol23, &__TABLE_ITEM_EXT::byCol24,
        &__TABLE_ITEM_EXT::byCol25, &__TABLE_ITEM_EXT::byCol26, &__TABLE_ITEM_EXT::byCol27};
    return r.*columns[i];
}
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtLateBonus(R& r, int i)
{
    constexpr std::int16_t __TABLE_ITEM_EXT::*columns[13] = {
        &__TABLE_ITEM_EXT::sCol30, &__TABLE_ITEM_EXT::sCol31, &__TABLE_ITEM_EXT::sCol32, &__TABLE_ITEM_EXT::sCol33,
        &__TABLE_ITEM_EXT::sCol34, &__TABLE_ITEM_EXT::sCol35, &__TABLE_ITEM_EXT::sCol36, &__TABLE_ITEM_EXT::sCol37,
        &__TABLE_ITEM_EXT::sCol38, &__TABLE_ITEM_EXT::sCol39, &__TABLE_ITEM_EXT::sCol40, &__TABLE_ITEM_EXT::sCol41,
        &__TABLE_ITEM_EXT::sCol42};
    return r.*columns[i];
}
// The buy price is this factor times the basic row's price.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtPriceFactor(R& r) { return r.sCol20; }
// Added to the basic row's grade-5 count and upgrade class.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtGrade5Count(R& r) { return r.byCol28; }
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtUpgradeClassBonus(R& r) { return r.byCol29; }
// Added to the basic row's two further requirements.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtRequirementBonusA(R& r) { return r.sCol46; }
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtRequirementBonusB(R& r) { return r.sCol47; }
// Added to the basic row's level requirement.
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtLevelBonus(R& r) { return r.sCol45; }
// Added to the basic row's stat requirement i 0..4 (strength, stamina, dexterity, intelligence, magic attack).
template <RowOf<__TABLE_ITEM_EXT> R> constexpr auto& ExtRequiredStatBonus(R& r, int i)
{
    constexpr std::int16_t __TABLE_ITEM_EXT::*columns[5] = {&__TABLE_ITEM_EXT::sCol48, &__TABLE_ITEM_EXT::sCol49,
                                                            &__TABLE_ITEM_EXT::sCol50, &__TABLE_ITEM_EXT::sCol51,
                                                            &__TABLE_ITEM_EXT::sCol52};
    return r.*columns[i];
}

// --- skill rows (__TABLE_UPC_SKILL, "Data\skill_magic_main") ---

// The three texts: the first name, the name (shown in the skill texts; windows show the first of the two
// that is not empty) and the description.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillFirstName(R& r) { return r.szCol1; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillName(R& r) { return r.szCol2; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillDescription(R& r) { return r.szCol3; }
// Below 0 a delayed instant skill, 0 none, above 0 the animation of the casting state.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillCastAnimation(R& r) { return r.iCol4; }
// The animation played when the cast is released (below 0 none).
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillReleaseAnimation(R& r) { return r.iCol5; }
// The effect on the caster while casting, and its joints: v % 1000 the first (also the joint projectiles
// leave from), |v / 1000| a second one (0 none).
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillCastingEffect(R& r) { return r.iCol6; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillCastingEffectJoints(R& r) { return r.iCol7; }
// The effect on the caster when the cast is released (0 none) and its joint.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillReleaseEffect(R& r) { return r.iCol8; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillReleaseEffectJoint(R& r) { return r.iCol9; }
// The projectile's effect (0: the skill hits without one).
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillFlyingEffect(R& r) { return r.iCol10; }
// The effect on the target (or at the point) when the skill arrives, and the target's joint.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillHitEffect(R& r) { return r.iCol11; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillHitEffectJoint(R& r) { return r.iCol12; }
// 1 self, 2 self or friend, 3 friend, 4 party member, 5 living NPC, 6 and 13 own position, 7 enemy, 8 any
// character, 10..12 ground area, 25 fallen friend.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillTargetKind(R& r) { return r.iCol13; }
// The level, or the points of the skill's tree, that unlock the skill.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillRequiredValue(R& r) { return r.iCol14; }
// The class that may use the skill times 10 plus its tree: / 10 the class code (0 any), % 10 the tree
// (0 unlocked by level, 5..8 by the points of trees 5..8).
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillNeedClass(R& r) { return r.iCol15; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillMPCost(R& r) { return r.iCol16; }
// 10000 and above: no HP is needed.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillHPCost(R& r) { return r.iCol17; }
// 9 no weapon needed, 0 any weapon, else the weapon class that must be held (item kind / 10).
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillNeedWeapon(R& r) { return r.iCol18; }
// The full item number of an item the skill consumes (arrows, scrolls); 0 none. Read as unsigned.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillNeedItem(R& r) { return r.iCol19; }
// Tenths of a second; a cast time of 0 is instant.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillCastTime(R& r) { return r.iCol20; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillCooldown(R& r) { return r.iCol21; }
// Percent chance that a hit does not interrupt the cast.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillKeepCastingChance(R& r) { return r.iCol22; }
// The skill's types (1 melee, 2 archery, 3 direct magic, 4 buff, 7 area); a skill may have two.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillType1(R& r) { return r.iCol23; }
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillType2(R& r) { return r.iCol24; }
// Reach in units; 0 or less: the weapon's reach.
template <RowOf<__TABLE_UPC_SKILL> R> constexpr auto& SkillRange(R& r) { return r.iCol25; }

// --- the skill-kind tables the skill manager owns ("Data\Skill_Magic_<n>.tbl"), keyed by skill number ---

// Melee (kind 1): the number of caster animations and the animations i 0..2 in turn; animation 1 also
// replaces animation 0 of a single-animation skill for a two-handed weapon.
template <RowOf<__TABLE_UPC_SKILL_TYPE_1> R> constexpr auto& MeleeAnimationCount(R& r) { return r.iCol6; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_1> R> constexpr auto& MeleeAnimation(R& r, int i)
{
    constexpr std::int32_t __TABLE_UPC_SKILL_TYPE_1::*columns[3] = {
        &__TABLE_UPC_SKILL_TYPE_1::iCol9, &__TABLE_UPC_SKILL_TYPE_1::iCol10, &__TABLE_UPC_SKILL_TYPE_1::iCol11};
    return r.*columns[i];
}
// Archery (kind 2): the arrows' move mode, the range in percent of the weapon's, the number of arrows
// (also the number of need items consumed).
template <RowOf<__TABLE_UPC_SKILL_TYPE_2> R> constexpr auto& ArcheryMoveMode(R& r) { return r.iCol1; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_2> R> constexpr auto& ArcheryRangePercent(R& r) { return r.iCol4; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_2> R> constexpr auto& ArcheryArrowCount(R& r) { return r.iCol5; }
// Direct magic (kind 3): area radius; the offset added to the over-time key; the first amount; the
// amount over time; the duration in seconds (0: no state icon); the attribute (3 lightning: may stun and
// interrupt).
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicRadius(R& r) { return r.iCol1; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicOverTimeOffset(R& r) { return r.iCol2; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicFirstAmount(R& r) { return r.iCol3; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicAmountOverTime(R& r) { return r.iCol4; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicDuration(R& r) { return r.iCol5; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_3> R> constexpr auto& MagicAttribute(R& r) { return r.iCol6; }
// Buffs (kind 4): the category 1..8, area radius, duration in seconds, attack and move speed in percent,
// defence bonus, attack in percent, maximum-HP bonus, the five stat bonuses (i 0..4: strength, stamina,
// dexterity, intelligence, magic attack) and the six resistance bonuses (i 0..5: fire, ice, lightning,
// magic, curse, poison).
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffCategory(R& r) { return r.iCol1; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffRadius(R& r) { return r.iCol2; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffDuration(R& r) { return r.iCol3; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffAttackSpeedPercent(R& r) { return r.iCol4; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffMoveSpeedPercent(R& r) { return r.iCol5; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffDefence(R& r) { return r.iCol6; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffAttackPercent(R& r) { return r.iCol8; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffMaxHP(R& r) { return r.iCol10; }
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffStat(R& r, int i)
{
    constexpr std::int32_t __TABLE_UPC_SKILL_TYPE_4::*columns[5] = {
        &__TABLE_UPC_SKILL_TYPE_4::iCol14, &__TABLE_UPC_SKILL_TYPE_4::iCol15, &__TABLE_UPC_SKILL_TYPE_4::iCol16,
        &__TABLE_UPC_SKILL_TYPE_4::iCol17, &__TABLE_UPC_SKILL_TYPE_4::iCol18};
    return r.*columns[i];
}
template <RowOf<__TABLE_UPC_SKILL_TYPE_4> R> constexpr auto& BuffResistance(R& r, int i)
{
    constexpr std::int32_t __TABLE_UPC_SKILL_TYPE_4::*columns[6] = {
        &__TABLE_UPC_SKILL_TYPE_4::iCol19, &__TABLE_UPC_SKILL_TYPE_4::iCol20, &__TABLE_UPC_SKILL_TYPE_4::iCol21,
        &__TABLE_UPC_SKILL_TYPE_4::iCol22, &__TABLE_UPC_SKILL_TYPE_4::iCol23, &__TABLE_UPC_SKILL_TYPE_4::iCol24};
    return r.*columns[i];
}
// Ground areas (kind 7): the area radius.
template <RowOf<__TABLE_UPC_SKILL_TYPE_7> R> constexpr auto& AreaRadius(R& r) { return r.iCol1; }

// --- zone rows (__TABLE_ZONE, "Data\Zones.tbl"), keyed by zone number ---

// 0 keeps hostile users off the minimap.
template <RowOf<__TABLE_ZONE> R> constexpr auto& ZoneShowsHostileUsers(R& r) { return r.iCol9; }
template <RowOf<__TABLE_ZONE> R> constexpr auto& ZoneMiniMapFile(R& r) { return r.szCol11; }
// The zone's light file: int32 count, then the lights.
template <RowOf<__TABLE_ZONE> R> constexpr auto& ZoneLightFile(R& r) { return r.szCol12; }

} // namespace TableCol
