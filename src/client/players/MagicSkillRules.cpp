/*
 * Answers small yes-or-no and lookup questions about held items, classes and item requirements,
 * keeping no state of its own. The hand checks all go through HeldKind, and ItemSuits relies on
 * ItemClassAllows, which in turn uses ClassInGroup for the group values.
 */
#include "client/players/MagicSkillRules.h"

#include "client/players/CPlayerMySelf.h"

namespace magic_rules {

int HeldKind(const CPlayerBase& c, int plug)
{
    const __TABLE_ITEM_BASIC* basic = c.PlugBasic(plug);
    return basic ? TableCol::ItemKind(*basic) : -1;
}

bool HoldsKind(const CPlayerBase& c, int kind)
{
    // An empty hand counts as kind -1, so asking for -1 would be true when either hand is empty.
    return HeldKind(c, CPlayerBase::kRightHandPlug) == kind || HeldKind(c, CPlayerBase::kLeftHandPlug) == kind;
}

bool HoldsTwoHanded(const CPlayerBase& c)
{
    switch (HeldKind(c, CPlayerBase::kRightHandPlug)) {
    case 22:
    case 32:
    case 42:
    case 52: return true;
    default: return false;
    }
}

bool ClassInGroup(int classCode, int group)
{
    static constexpr int kGroups[4][6] = {{101, 105, 106, 201, 205, 206},
                                          {102, 107, 108, 202, 207, 208},
                                          {103, 109, 110, 203, 209, 210},
                                          {104, 111, 112, 204, 211, 212}};
    // Guards the table index below; a group outside 0 to 3 holds no class.
    if (group < 0 || group > 3)
        return false;
    for (int c : kGroups[group])
        if (c == classCode)
            return true;
    return false;
}

bool ItemClassAllows(int classValue, int classCode)
{
    if (classValue == 0)
        return true;
    // Item values count groups from 1 and the table from 0: value 2 means row 1, which holds 102,
    // 107, 108 and their 200 counterparts.
    if (classValue >= 1 && classValue <= 4)
        return ClassInGroup(classCode, classValue - 1);
    // Value 5 allows classes 105 and 205 but not 101, although all three share a group.
    if (classValue >= 5 && classValue <= 12)
        return classCode == 100 + classValue || classCode == 200 + classValue;
    return classValue == classCode;
}

bool ItemSuits(const CPlayerMySelf& own, const __TABLE_ITEM_BASIC& basic, const __TABLE_ITEM_EXT& ext)
{
    const int race = TableCol::ItemRace(basic);
    if (race != 0 && race != own.m_eRace)
        return false;
    if (!ItemClassAllows(TableCol::ItemClass(basic), own.m_eClass))
        return false;
    if (own.m_iLevel < TableCol::ItemLevel(basic) + TableCol::ExtLevelBonus(ext))
        return false;
    // The fifth requirement is the magic attack's, as the item windows list it.
    const std::int32_t values[5] = {own.m_iStrength, own.m_iStamina, own.m_iDexterity, own.m_iIntelligence,
                                    own.m_iMagicPower};
    for (int i = 0; i < 5; ++i) {
        const int r = TableCol::ItemRequiredStat(basic, i);
        // A base requirement of 0 switches the check off, whatever the bonus. Otherwise both add
        // up: 50 with a bonus of 10 needs 60.
        if (r != 0 && values[i] < r + TableCol::ExtRequiredStatBonus(ext, i))
            return false;
    }
    return true;
}

int OverTimeKey(const __TABLE_UPC_SKILL_TYPE_3& magic)
{
    const int first = TableCol::MagicFirstAmount(magic);
    // A negative first amount gives 200 even when the amount over time is positive.
    return first > 0 || (first == 0 && TableCol::MagicAmountOverTime(magic) > 0) ? 100 : 200;
}

} // namespace magic_rules
