#pragma once
// The skill manager's shared vocabulary: the skill types and target kinds of the skill row, the colours of
// its texts, and the small rules its parts share (which hand holds what, which classes form a group,
// whether a consumed item suits the own player).
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"

#include <cstdint>

class CPlayerBase;
class CPlayerMySelf;

namespace magic_rules {

enum SkillType { SKILL_MELEE = 1, SKILL_ARCHERY = 2, SKILL_MAGIC = 3, SKILL_BUFF = 4, SKILL_AREA = 7 };

enum TargetKind {
    TARGET_SELF = 1,
    TARGET_SELF_OR_FRIEND = 2,
    TARGET_FRIEND = 3,
    TARGET_PARTY = 4,
    TARGET_NPC = 5,
    TARGET_OWN_POSITION = 6,
    TARGET_ENEMY = 7,
    TARGET_ANY = 8,
    TARGET_AREA_FIRST = 10,
    TARGET_AREA_LAST = 12,
    TARGET_OWN_POSITION_2 = 13,
    TARGET_FALLEN_FRIEND = 25,
};

// Texts of the checks and of starting skills, and texts of the server's skill packets.
constexpr std::uint32_t kCheckColour = 0xFFFFFF00;
constexpr std::uint32_t kProtocolColour = 0xFFFF3B3B;
constexpr int kNoWeaponNeeded = 9;
constexpr int kNoHPNeeded = 10000;
// The item type (slot code) of consumed items that must suit the player's race, class, level and stats.
constexpr int kUsedItemType = 17;
// Items of this kind held in either hand make archery casts use the crossbow animations.
constexpr int kCrossbowKind = 71;
constexpr std::int16_t kCrossbowCastAnimation = 28;
constexpr std::int16_t kCrossbowReleaseAnimation = 29;
constexpr float kCastHoldSeconds = 10.0f;

inline bool IsType(const __TABLE_UPC_SKILL& skill, int type)
{
    return TableCol::SkillType1(skill) == type || TableCol::SkillType2(skill) == type;
}

// The item kind held in a hand plug; -1 for an empty hand.
int HeldKind(const CPlayerBase& c, int plug);
bool HoldsKind(const CPlayerBase& c, int kind);
// Two-handed weapons (kinds 22, 32, 42, 52) in the right hand.
bool HoldsTwoHanded(const CPlayerBase& c);
// Whether a class code belongs to class group 0..3.
bool ClassInGroup(int classCode, int group);
// Whether an item's class value (0 any class, 1..4 class group 0..3, 5..12 the pair 100 + value and
// 200 + value, any other value that class alone) lets a class use it.
bool ItemClassAllows(int classValue, int classCode);
// A consumed item of the used-item type: race, class value, level and the five stat requirements.
bool ItemSuits(const CPlayerMySelf& own, const __TABLE_ITEM_BASIC& basic, const __TABLE_ITEM_EXT& ext);
// 100 (the effect over time heals) when the first amount is above 0, or it is 0 and the amount over time is
// above 0; else 200.
int OverTimeKey(const __TABLE_UPC_SKILL_TYPE_3& magic);

} // namespace magic_rules
