/*
 * Builds, for each kind of table row, the one column description that tells the loader which file
 * column goes into which member. Each Layout() chains a column code and a member pointer per
 * column, starting with the key as column 0, and keeps the result in a function-local static. The
 * first call builds it, and later calls return a reference to the same object, valid for the rest
 * of the program. The chain order is the file's column order, so a change to a record has to be
 * made in the struct, the chain and RecordSize together. Column() is the one row accessor here and
 * works on a row already filled.
 */
#include "R4Base/tables/GameTableRecords.h"

// Quest menus and quest talks are aliases of this type, so the three tables share this one layout
// object, and a column added here changes what is expected of all three files.
const TableLayout& __TABLE_TEXTS::Layout()
{
    // The 40 bytes fit a text counted as 32 bytes on an 8-byte boundary: the key takes 0..3, 4..7
    // are padding, and the text takes 8..39. The other records with texts add up by the same rule.
    static const TableLayout layout = TableColumns<__TABLE_TEXTS>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_TEXTS::dwID)
        .Col<TBL_TEXT>(&__TABLE_TEXTS::szText);
    // Returning a reference is sound because the static outlives the call. C++ also guarantees
    // that its initialisation runs once, even if two threads make the first call together.
    return layout;
}

// Texts and numbers are mixed here, so padding depends on the order. The single numbers in columns
// 13, 15 and 22 each stand before a text and cost 4 extra bytes, while the pair 9..10 and the run
// 17..20 cost none. In sum: key 4, 14 texts 448, 9 numbers 36 and padding 16 make 504.
const TableLayout& __TABLE_ZONE::Layout()
{
    // Neighbours of one type, such as iCol9 and iCol10, can be swapped without changing the record
    // size. A size comparison would not show that mistake; the two values would simply land in
    // each other's member.
    static const TableLayout layout = TableColumns<__TABLE_ZONE>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_ZONE::dwID)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol1)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol2)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol3)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol4)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol5)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol6)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol7)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol8)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol9)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol10)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol11)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol12)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol13)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol14)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol15)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol16)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol17)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol18)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol19)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol20)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol21)
        .Col<TBL_INT32>(&__TABLE_ZONE::iCol22)
        .Col<TBL_TEXT>(&__TABLE_ZONE::szCol23);
    return layout;
}

// Cols describes the whole array in one call, one text column per element, so szFile[0] is column
// 1 and szFile[143] is column 144. The size follows from the array length: 8 bytes for the padded
// key plus 144 x 32 is 4616. Another array length needs a new RecordSize and a new upper bound in
// Column().
const TableLayout& __TABLE_UI_RESRC::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UI_RESRC>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UI_RESRC::dwID)
        .Cols<TBL_TEXT>(&__TABLE_UI_RESRC::szFile);
    return layout;
}

// Turns a file column number into an array index. The result refers either into this row or to a
// shared empty string, so a caller that keeps the reference must not outlive the row.
const std::string& __TABLE_UI_RESRC::Column(int n) const
{
    // Static so that an out-of-range request can still return a reference to something that exists
    // after the call.
    static const std::string none;
    // Column 1 gives szFile[0] and column 144 gives szFile[143]; 0 (the key), negative numbers and
    // 145 or more give the empty string. The range is tested before n - 1 is used as an index.
    // Both branches are const std::string objects, so no temporary is made and the returned
    // reference does not dangle.
    return n >= 1 && n <= 144 ? szFile[n - 1] : none;
}

// Both the default player looks and the NPC looks are loaded with this layout. The Cols call
// stands for ten columns, 4..13, which is why the next member is szCol14. The 16 texts end at 8 +
// 512 = 520, the 18 numbers at 592 and the three single bytes at 595, which rounds up to 600.
const TableLayout& __TABLE_PLAYER_LOOKS::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_PLAYER_LOOKS>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_PLAYER_LOOKS::dwID)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol1)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol2)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol3)
        .Cols<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szPartFiles)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol14)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol15)
        .Col<TBL_TEXT>(&__TABLE_PLAYER_LOOKS::szCol16)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol17)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol18)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol19)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol20)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol21)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol22)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol23)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol24)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol25)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol26)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol27)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol28)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol29)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol30)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol31)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol32)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol33)
        .Col<TBL_INT32>(&__TABLE_PLAYER_LOOKS::iCol34)
        .Col<TBL_UINT8>(&__TABLE_PLAYER_LOOKS::byCol35)
        .Col<TBL_UINT8>(&__TABLE_PLAYER_LOOKS::byCol36)
        .Col<TBL_UINT8>(&__TABLE_PLAYER_LOOKS::byCol37);
    return layout;
}

// One-, two- and four-byte columns are mixed, so the code of each column matters as much as its
// place. byExtIndex fits in the gap after the key, and the two texts end at 72. byCol5 at 76 is
// followed by 3 bytes of padding before iModelNumber at 80. The five bytes from byCol10 to byCol14
// end at 101, so sCol15 starts at 102. The last byte ends at 143, rounded up to 144.
const TableLayout& __TABLE_ITEM_BASIC::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_ITEM_BASIC>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_ITEM_BASIC::dwID)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byExtIndex)
        .Col<TBL_TEXT>(&__TABLE_ITEM_BASIC::szCol2)
        .Col<TBL_TEXT>(&__TABLE_ITEM_BASIC::szCol3)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol4)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol5)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iModelNumber)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iIconNumber)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol8)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol9)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol10)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol11)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::bySlot)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol13)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol14)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol15)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol16)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol17)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol18)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol19)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol20)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol21)
        .Col<TBL_INT16>(&__TABLE_ITEM_BASIC::sCol22)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol23)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol24)
        .Col<TBL_INT32>(&__TABLE_ITEM_BASIC::iCol25)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol26)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol27)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol28)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol29)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol30)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol31)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol32)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol33)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol34)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol35)
        .Col<TBL_UINT8>(&__TABLE_ITEM_BASIC::byCol36);
    return layout;
}

// All 24 extension tables use this one layout, so their files must agree in columns. Short padding
// follows the byte runs: byCol7 at 92 puts sCol8 at 94, and byCol21..byCol29 end at 129, which
// puts sCol30 at 130. The last column ends at 180, and the 8-byte alignment of the texts makes it
// 184.
const TableLayout& __TABLE_ITEM_EXT::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_ITEM_EXT>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_ITEM_EXT::dwID)
        .Col<TBL_TEXT>(&__TABLE_ITEM_EXT::szCol1)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iCol2)
        .Col<TBL_TEXT>(&__TABLE_ITEM_EXT::szCol3)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iCol4)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iModelNumber)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iIconNumber)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol7)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol8)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol9)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol10)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol11)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol12)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol13)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol14)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol15)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol16)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol17)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol18)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol19)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol20)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol21)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol22)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol23)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol24)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol25)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol26)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol27)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol28)
        .Col<TBL_UINT8>(&__TABLE_ITEM_EXT::byCol29)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol30)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol31)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol32)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol33)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol34)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol35)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol36)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol37)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol38)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol39)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol40)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol41)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol42)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iCol43)
        .Col<TBL_INT32>(&__TABLE_ITEM_EXT::iCol44)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol45)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol46)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol47)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol48)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol49)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol50)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol51)
        .Col<TBL_INT16>(&__TABLE_ITEM_EXT::sCol52);
    return layout;
}

// The three texts come first and end at 104. The 26 numbers of columns 4..29 then follow without
// gaps and take another 104 bytes, giving 208.
const TableLayout& __TABLE_UPC_SKILL::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL::dwID)
        .Col<TBL_TEXT>(&__TABLE_UPC_SKILL::szCol1)
        .Col<TBL_TEXT>(&__TABLE_UPC_SKILL::szCol2)
        .Col<TBL_TEXT>(&__TABLE_UPC_SKILL::szCol3)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol4)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol5)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol6)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol7)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol8)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol9)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol10)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol11)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol12)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol13)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol14)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol15)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol16)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol17)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol18)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol19)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol20)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol21)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol22)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol23)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol24)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol25)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol26)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol27)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol28)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL::iCol29);
    return layout;
}

// After the key and two texts, iSoundID lies at 72 and byCol4 at 76. The 77 bytes used round up to
// 80.
const TableLayout& __TABLE_FX::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_FX>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_FX::dwID)
        .Col<TBL_TEXT>(&__TABLE_FX::szCol1)
        .Col<TBL_TEXT>(&__TABLE_FX::szCol2)
        .Col<TBL_INT32>(&__TABLE_FX::iSoundID)
        .Col<TBL_UINT8>(&__TABLE_FX::byCol4);
    return layout;
}

// The key and two numbers end at 12, so 4 bytes of padding precede szCol3 at 16. Three texts of 32
// bytes then end at 112.
const TableLayout& __TABLE_QUEST_CONTENT::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_QUEST_CONTENT>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_QUEST_CONTENT::dwID)
        .Col<TBL_INT32>(&__TABLE_QUEST_CONTENT::iCol1)
        .Col<TBL_INT32>(&__TABLE_QUEST_CONTENT::iCol2)
        .Col<TBL_TEXT>(&__TABLE_QUEST_CONTENT::szCol3)
        .Col<TBL_TEXT>(&__TABLE_QUEST_CONTENT::szCol4)
        .Col<TBL_TEXT>(&__TABLE_QUEST_CONTENT::szCol5);
    return layout;
}

// The key and three numbers fill exactly 16 bytes, so the first text follows with no padding and
// the two texts end at 80.
const TableLayout& __TABLE_HELP::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_HELP>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_HELP::dwID)
        .Col<TBL_INT32>(&__TABLE_HELP::iCol1)
        .Col<TBL_INT32>(&__TABLE_HELP::iCol2)
        .Col<TBL_INT32>(&__TABLE_HELP::iCol3)
        .Col<TBL_TEXT>(&__TABLE_HELP::szCol4)
        .Col<TBL_TEXT>(&__TABLE_HELP::szCol5);
    return layout;
}

// Columns 8..19 have to stay in the chain although their values go unused, because the description
// covers the whole file record. With them the size is 40 + 18 x 4 = 112; without them it would
// come to 64.
const TableLayout& __TABLE_NEW_CHR::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_NEW_CHR>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_NEW_CHR::dwID)
        .Col<TBL_TEXT>(&__TABLE_NEW_CHR::szCol1)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iStrength)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iStamina)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iDexterity)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iIntelligence)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iMagicPower)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iBonusPoints)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol8)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol9)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol10)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol11)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol12)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol13)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol14)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol15)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol16)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol17)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol18)
        .Col<TBL_INT32>(&__TABLE_NEW_CHR::iCol19);
    return layout;
}

// No text is present, so nothing raises the alignment above 4 and the size is simply 4 bytes per
// column, key included: 12 x 4 = 48.
const TableLayout& __TABLE_UPC_SKILL_TYPE_1::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL_TYPE_1>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL_TYPE_1::dwID)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol1)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol2)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol3)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol4)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol5)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol6)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol7)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol8)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol9)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol10)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_1::iCol11);
    return layout;
}

// Key and five numbers: 6 x 4 = 24.
const TableLayout& __TABLE_UPC_SKILL_TYPE_2::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL_TYPE_2>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL_TYPE_2::dwID)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_2::iCol1)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_2::iCol2)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_2::iCol3)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_2::iCol4)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_2::iCol5);
    return layout;
}

// Seven columns of 4 bytes give 28. This is not rounded up to 32, since only records holding a
// text are aligned to 8.
const TableLayout& __TABLE_UPC_SKILL_TYPE_3::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL_TYPE_3>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL_TYPE_3::dwID)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol1)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol2)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol3)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol4)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol5)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_3::iCol6);
    return layout;
}

// Key and 25 numbers: 26 x 4 = 104, again with no padding.
const TableLayout& __TABLE_UPC_SKILL_TYPE_4::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL_TYPE_4>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL_TYPE_4::dwID)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol1)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol2)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol3)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol4)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol5)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol6)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol7)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol8)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol9)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol10)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol11)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol12)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol13)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol14)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol15)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol16)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol17)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol18)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol19)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol20)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol21)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol22)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol23)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol24)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_4::iCol25);
    return layout;
}

// The smallest record: key and one number, 2 x 4 = 8.
const TableLayout& __TABLE_UPC_SKILL_TYPE_7::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_UPC_SKILL_TYPE_7>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_UPC_SKILL_TYPE_7::dwID)
        .Col<TBL_INT32>(&__TABLE_UPC_SKILL_TYPE_7::iCol1);
    return layout;
}

// The key with its padding and the name end at 40, the two numbers at 48, and byGrade is the
// single byte at 48. Seven bytes of padding follow, because 49 rounds up to 56.
const TableLayout& __TABLE_CLOAK::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_CLOAK>(RecordSize)
        .Col<TBL_KEY>(&__TABLE_CLOAK::dwID)
        .Col<TBL_TEXT>(&__TABLE_CLOAK::szName)
        .Col<TBL_INT32>(&__TABLE_CLOAK::iPrice)
        .Col<TBL_INT32>(&__TABLE_CLOAK::iCol3)
        .Col<TBL_UINT8>(&__TABLE_CLOAK::byGrade);
    return layout;
}
