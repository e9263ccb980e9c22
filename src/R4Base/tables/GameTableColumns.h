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

// --- item extension rows (__TABLE_ITEM_EXT) ---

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

} // namespace TableCol
