#pragma once
// Every record layout the game reads a table into, numbered as the table target's selector byte picks
// them; the seed writer writes one table of each.
#include "R4Base/audio/__TABLE_SOUND.h"
#include "R4Base/tables/GameTableRecords.h"

#include <tuple>

using FuzzTableRecords =
    std::tuple<__TABLE_TEXTS, __TABLE_ZONE, __TABLE_UI_RESRC, __TABLE_PLAYER_LOOKS, __TABLE_ITEM_BASIC, __TABLE_ITEM_EXT,
               __TABLE_UPC_SKILL, __TABLE_FX, __TABLE_QUEST_CONTENT, __TABLE_HELP, __TABLE_NEW_CHR,
               __TABLE_UPC_SKILL_TYPE_1, __TABLE_UPC_SKILL_TYPE_2, __TABLE_UPC_SKILL_TYPE_3, __TABLE_UPC_SKILL_TYPE_4,
               __TABLE_UPC_SKILL_TYPE_7, __TABLE_SOUND>;

// Byte 0 of a table target's input: the record kind (the index above) in bits 0-6, and in bit 7 whether
// the rest is the stored (scrambled) file rather than the unscrambled table.
constexpr std::uint8_t kStoredTableBit = 0x80;
