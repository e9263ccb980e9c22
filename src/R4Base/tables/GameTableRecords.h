#pragma once
// The row records of the game's data tables. Each member follows one column of the file, in order;
// Layout() describes the columns (code and member) and RecordSize is the record's size in the table
// format's layout arithmetic, which the loader checks each file against. Members without a meaning
// in the engine are named by their column number (iCol9 is column 9) so the subsystems that read
// them can find them by the column numbers they use.
#include "R4Base/tables/TableLayout.h"

#include <cstdint>
#include <string>

// Texts, quest menus and quest talks (one layout): key = text, menu or talk number.
struct __TABLE_TEXTS {
    std::uint32_t dwID = 0;
    std::string szText;

    static constexpr std::size_t RecordSize = 40;
    static const TableLayout& Layout();
};

// Zones: key = zone number. Members are named by column number; the world and play name their meanings.
struct __TABLE_ZONE {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::string szCol2;
    std::string szCol3;
    std::string szCol4;
    std::string szCol5;
    std::string szCol6;
    std::string szCol7;
    std::string szCol8;
    std::int32_t iCol9 = 0;
    std::int32_t iCol10 = 0;
    std::string szCol11;
    std::string szCol12;
    std::int32_t iCol13 = 0;
    std::string szCol14;
    std::int32_t iCol15 = 0;
    std::string szCol16;
    std::int32_t iCol17 = 0;
    std::int32_t iCol18 = 0;
    std::int32_t iCol19 = 0;
    std::int32_t iCol20 = 0;
    std::string szCol21;
    std::int32_t iCol22 = 0;
    std::string szCol23;

    static constexpr std::size_t RecordSize = 504;
    static const TableLayout& Layout();
};

// Interface resources: key = nation number; szFile[n - 1] is column n, a layout file name.
struct __TABLE_UI_RESRC {
    std::uint32_t dwID = 0;
    std::string szFile[144];

    static constexpr std::size_t RecordSize = 4616;
    // The file name of column n (1..144); empty for a column outside that range.
    const std::string& Column(int n) const;
    static const TableLayout& Layout();
};

// Default player looks (key = race) and NPC looks (key = NPC look number). szPartFiles[i] is column 4 + i: the default file of model slot i.
struct __TABLE_PLAYER_LOOKS {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::string szCol2;
    std::string szCol3;
    std::string szPartFiles[10];
    std::string szCol14;
    std::string szCol15;
    std::string szCol16;
    std::int32_t iCol17 = 0;
    std::int32_t iCol18 = 0;
    std::int32_t iCol19 = 0;
    std::int32_t iCol20 = 0;
    std::int32_t iCol21 = 0;
    std::int32_t iCol22 = 0;
    std::int32_t iCol23 = 0;
    std::int32_t iCol24 = 0;
    std::int32_t iCol25 = 0;
    std::int32_t iCol26 = 0;
    std::int32_t iCol27 = 0;
    std::int32_t iCol28 = 0;
    std::int32_t iCol29 = 0;
    std::int32_t iCol30 = 0;
    std::int32_t iCol31 = 0;
    std::int32_t iCol32 = 0;
    std::int32_t iCol33 = 0;
    std::int32_t iCol34 = 0;
    std::uint8_t byCol35 = 0;
    std::uint8_t byCol36 = 0;
    std::uint8_t byCol37 = 0;

    static constexpr std::size_t RecordSize = 600;
    static const TableLayout& Layout();
};

// Basic items: key = basic item number (a multiple of 1000). byExtIndex (column 1) names the extension table 0..23.
struct __TABLE_ITEM_BASIC {
    std::uint32_t dwID = 0;
    std::uint8_t byExtIndex = 0;
    std::string szCol2;
    std::string szCol3;
    std::int32_t iCol4 = 0;
    std::uint8_t byCol5 = 0;
    std::int32_t iModelNumber = 0;
    std::int32_t iIconNumber = 0;
    std::int32_t iCol8 = 0;
    std::int32_t iCol9 = 0;
    std::uint8_t byCol10 = 0;
    std::uint8_t byCol11 = 0;
    std::uint8_t bySlot = 0;
    std::uint8_t byCol13 = 0;
    std::uint8_t byCol14 = 0;
    std::int16_t sCol15 = 0;
    std::int16_t sCol16 = 0;
    std::int16_t sCol17 = 0;
    std::int16_t sCol18 = 0;
    std::int16_t sCol19 = 0;
    std::int32_t iCol20 = 0;
    std::int32_t iCol21 = 0;
    std::int16_t sCol22 = 0;
    std::uint8_t byCol23 = 0;
    std::int32_t iCol24 = 0;
    std::int32_t iCol25 = 0;
    std::uint8_t byCol26 = 0;
    std::uint8_t byCol27 = 0;
    std::uint8_t byCol28 = 0;
    std::uint8_t byCol29 = 0;
    std::uint8_t byCol30 = 0;
    std::uint8_t byCol31 = 0;
    std::uint8_t byCol32 = 0;
    std::uint8_t byCol33 = 0;
    std::uint8_t byCol34 = 0;
    std::uint8_t byCol35 = 0;
    std::uint8_t byCol36 = 0;

    static constexpr std::size_t RecordSize = 144;
    static const TableLayout& Layout();
};

// Item extensions: key = extension number (item number mod 1000). A model or icon number of 0 keeps the basic row's.
struct __TABLE_ITEM_EXT {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::int32_t iCol2 = 0;
    std::string szCol3;
    std::int32_t iCol4 = 0;
    std::int32_t iModelNumber = 0;
    std::int32_t iIconNumber = 0;
    std::uint8_t byCol7 = 0;
    std::int16_t sCol8 = 0;
    std::int16_t sCol9 = 0;
    std::int16_t sCol10 = 0;
    std::int16_t sCol11 = 0;
    std::int16_t sCol12 = 0;
    std::int16_t sCol13 = 0;
    std::int16_t sCol14 = 0;
    std::int16_t sCol15 = 0;
    std::int16_t sCol16 = 0;
    std::int16_t sCol17 = 0;
    std::int16_t sCol18 = 0;
    std::int16_t sCol19 = 0;
    std::int16_t sCol20 = 0;
    std::uint8_t byCol21 = 0;
    std::uint8_t byCol22 = 0;
    std::uint8_t byCol23 = 0;
    std::uint8_t byCol24 = 0;
    std::uint8_t byCol25 = 0;
    std::uint8_t byCol26 = 0;
    std::uint8_t byCol27 = 0;
    std::uint8_t byCol28 = 0;
    std::uint8_t byCol29 = 0;
    std::int16_t sCol30 = 0;
    std::int16_t sCol31 = 0;
    std::int16_t sCol32 = 0;
    std::int16_t sCol33 = 0;
    std::int16_t sCol34 = 0;
    std::int16_t sCol35 = 0;
    std::int16_t sCol36 = 0;
    std::int16_t sCol37 = 0;
    std::int16_t sCol38 = 0;
    std::int16_t sCol39 = 0;
    std::int16_t sCol40 = 0;
    std::int16_t sCol41 = 0;
    std::int16_t sCol42 = 0;
    std::int32_t iCol43 = 0;
    std::int32_t iCol44 = 0;
    std::int16_t sCol45 = 0;
    std::int16_t sCol46 = 0;
    std::int16_t sCol47 = 0;
    std::int16_t sCol48 = 0;
    std::int16_t sCol49 = 0;
    std::int16_t sCol50 = 0;
    std::int16_t sCol51 = 0;
    std::int16_t sCol52 = 0;

    static constexpr std::size_t RecordSize = 184;
    static const TableLayout& Layout();
};

// Skills: key = skill number. Members are named by column number; the skill readers name their meanings.
struct __TABLE_UPC_SKILL {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::string szCol2;
    std::string szCol3;
    std::int32_t iCol4 = 0;
    std::int32_t iCol5 = 0;
    std::int32_t iCol6 = 0;
    std::int32_t iCol7 = 0;
    std::int32_t iCol8 = 0;
    std::int32_t iCol9 = 0;
    std::int32_t iCol10 = 0;
    std::int32_t iCol11 = 0;
    std::int32_t iCol12 = 0;
    std::int32_t iCol13 = 0;
    std::int32_t iCol14 = 0;
    std::int32_t iCol15 = 0;
    std::int32_t iCol16 = 0;
    std::int32_t iCol17 = 0;
    std::int32_t iCol18 = 0;
    std::int32_t iCol19 = 0;
    std::int32_t iCol20 = 0;
    std::int32_t iCol21 = 0;
    std::int32_t iCol22 = 0;
    std::int32_t iCol23 = 0;
    std::int32_t iCol24 = 0;
    std::int32_t iCol25 = 0;
    std::int32_t iCol26 = 0;
    std::int32_t iCol27 = 0;
    std::int32_t iCol28 = 0;
    std::int32_t iCol29 = 0;

    static constexpr std::size_t RecordSize = 208;
    static const TableLayout& Layout();
};

// Effects: key = effect number; szCol2 the bundle file name (relative to the base path), iSoundID the
// sound-table number (negative for none).
struct __TABLE_FX {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::string szCol2;
    std::int32_t iSoundID = 0;
    std::uint8_t byCol4 = 0;

    static constexpr std::size_t RecordSize = 80;
    static const TableLayout& Layout();
};

// Quest contents: loaded at start-up; nothing reads them.
struct __TABLE_QUEST_CONTENT {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::string szCol3;
    std::string szCol4;
    std::string szCol5;

    static constexpr std::size_t RecordSize = 112;
    static const TableLayout& Layout();
};

// Help: key = help number; the help window names the columns.
struct __TABLE_HELP {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::int32_t iCol3 = 0;
    std::string szCol4;
    std::string szCol5;

    static constexpr std::size_t RecordSize = 80;
    static const TableLayout& Layout();
};

// New-character values: key = race * 10000 + class. Columns 8..19 (48 bytes) are read by nothing.
struct __TABLE_NEW_CHR {
    std::uint32_t dwID = 0;
    std::string szCol1;
    std::int32_t iStrength = 0;
    std::int32_t iStamina = 0;
    std::int32_t iDexterity = 0;
    std::int32_t iIntelligence = 0;
    std::int32_t iMagicPower = 0;
    std::int32_t iBonusPoints = 0;
    std::int32_t iCol8 = 0;
    std::int32_t iCol9 = 0;
    std::int32_t iCol10 = 0;
    std::int32_t iCol11 = 0;
    std::int32_t iCol12 = 0;
    std::int32_t iCol13 = 0;
    std::int32_t iCol14 = 0;
    std::int32_t iCol15 = 0;
    std::int32_t iCol16 = 0;
    std::int32_t iCol17 = 0;
    std::int32_t iCol18 = 0;
    std::int32_t iCol19 = 0;

    static constexpr std::size_t RecordSize = 112;
    static const TableLayout& Layout();
};

// Skill kind 1: key + 11 four-byte columns (alignment 4).
struct __TABLE_UPC_SKILL_TYPE_1 {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::int32_t iCol3 = 0;
    std::int32_t iCol4 = 0;
    std::int32_t iCol5 = 0;
    std::int32_t iCol6 = 0;
    std::int32_t iCol7 = 0;
    std::int32_t iCol8 = 0;
    std::int32_t iCol9 = 0;
    std::int32_t iCol10 = 0;
    std::int32_t iCol11 = 0;

    static constexpr std::size_t RecordSize = 48;
    static const TableLayout& Layout();
};

// Skill kind 2: key + 5 four-byte columns (alignment 4).
struct __TABLE_UPC_SKILL_TYPE_2 {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::int32_t iCol3 = 0;
    std::int32_t iCol4 = 0;
    std::int32_t iCol5 = 0;

    static constexpr std::size_t RecordSize = 24;
    static const TableLayout& Layout();
};

// Skill kind 3: key + 6 four-byte columns (alignment 4).
struct __TABLE_UPC_SKILL_TYPE_3 {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::int32_t iCol3 = 0;
    std::int32_t iCol4 = 0;
    std::int32_t iCol5 = 0;
    std::int32_t iCol6 = 0;

    static constexpr std::size_t RecordSize = 28;
    static const TableLayout& Layout();
};

// Skill kind 4: key + 25 four-byte columns (alignment 4).
struct __TABLE_UPC_SKILL_TYPE_4 {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;
    std::int32_t iCol2 = 0;
    std::int32_t iCol3 = 0;
    std::int32_t iCol4 = 0;
    std::int32_t iCol5 = 0;
    std::int32_t iCol6 = 0;
    std::int32_t iCol7 = 0;
    std::int32_t iCol8 = 0;
    std::int32_t iCol9 = 0;
    std::int32_t iCol10 = 0;
    std::int32_t iCol11 = 0;
    std::int32_t iCol12 = 0;
    std::int32_t iCol13 = 0;
    std::int32_t iCol14 = 0;
    std::int32_t iCol15 = 0;
    std::int32_t iCol16 = 0;
    std::int32_t iCol17 = 0;
    std::int32_t iCol18 = 0;
    std::int32_t iCol19 = 0;
    std::int32_t iCol20 = 0;
    std::int32_t iCol21 = 0;
    std::int32_t iCol22 = 0;
    std::int32_t iCol23 = 0;
    std::int32_t iCol24 = 0;
    std::int32_t iCol25 = 0;

    static constexpr std::size_t RecordSize = 104;
    static const TableLayout& Layout();
};

// Skill kind 7: key + 1 four-byte column (alignment 4).
struct __TABLE_UPC_SKILL_TYPE_7 {
    std::uint32_t dwID = 0;
    std::int32_t iCol1 = 0;

    static constexpr std::size_t RecordSize = 8;
    static const TableLayout& Layout();
};

// Quest menus and talks share the texts' layout.
using __TABLE_QUEST_MENU = __TABLE_TEXTS;
using __TABLE_QUEST_TALK = __TABLE_TEXTS;

// Clan cloaks ("Data\Cloak.tbl", loaded by the clan mantle window): key = cloak code (colour + 100 x
// pattern).
struct __TABLE_CLOAK {
    std::uint32_t dwID = 0;
    std::string szName; // empty: the generated name is shown
    std::int32_t iPrice = 0;
    std::int32_t iCol3 = 0;
    std::uint8_t byGrade = 0; // the lowest accepted clan grade number

    static constexpr std::size_t RecordSize = 56;
    static const TableLayout& Layout();
};
