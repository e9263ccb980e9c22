/*
 * Checks CGameBase's static helpers: text lookups for classes, item kinds and races, the grouping
 * of class codes, file names built from item numbers, and thousands separators. The lookups run
 * against a numbered texts table held by the fixture, and the rest need no set-up. Many cases sit
 * just outside a valid range or add a multiple of 256 or 65536, to pin how many bits of a code
 * count.
 */
#include "client/base/CGameBase.h"

#include "tests/support/ScopedTextsTable.h"

#include <gtest/gtest.h>

namespace {

// A texts table whose text n reads "T<n>", so each lookup shows which number it took.
class GameBaseTexts : public ::testing::Test {
protected:
    // Lists the numbers that the lookups are expected to take. A new lookup case needs its number
    // added here first.
    static std::vector<std::pair<std::uint32_t, std::string>> Numbered()
    {
        std::vector<std::pair<std::uint32_t, std::string>> texts;
        for (std::uint32_t id : {1304, 1309, 1315, 1401, 1404, 1409, 1410, 1417, 1420, 1421, 2501, 2503, 2506, 2514,
                                 2530, 3103, 3602, 3604, 3605, 3608})
            texts.emplace_back(id, "T" + std::to_string(id));
        return texts;
    }
    ScopedTextsTable m_texts{Numbered()};
};

} // namespace

TEST_F(GameBaseTexts, ClassTextsByTheLowByte)
{
    // Only the low byte counts: 103 + 256 = 359 has the low byte 103 and gives T1421. An unknown
    // code returns false yet still replaces the old text with "Unknown Class".
    const struct { int code; bool ok; const char* text; } cases[] = {
        {1, true, "T1304"}, {6, true, "T1309"}, {12, true, "T1315"}, {101, true, "T1420"}, {201, true, "T1420"},
        {204, true, "T1417"}, {105, true, "T1409"}, {112, true, "T1410"}, {208, true, "T1401"}, {212, true, "T1404"},
        {103 + 256, true, "T1421"}, {0, false, "Unknown Class"}, {13, false, "Unknown Class"},
        {113, false, "Unknown Class"}, {200, false, "Unknown Class"},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        EXPECT_EQ(CGameBase::GetTextByClass(c.code, text), c.ok) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
    }
}

TEST_F(GameBaseTexts, ItemKindAndRaceTexts)
{
    // Kinds are cut to 16 bits, so 11 + 65536 is 11 again, while -11 becomes 65525 and is unknown.
    // Unlike the class lookup, a failure leaves the caller's text alone.
    const struct { int kind; bool ok; const char* text; } kinds[] = {
        {11, true, "T2514"}, {22, true, "T2530"}, {92, true, "T2501"}, {120, true, "T2506"}, {240, true, "T2503"},
        {11 + 65536, true, "T2514"}, {12, false, "old"}, {-11, false, "old"}, {250, false, "old"},
    };
    for (const auto& c : kinds) {
        std::string text = "old";
        EXPECT_EQ(CGameBase::GetTextByItemKind(c.kind, text), c.ok) << c.kind;
        EXPECT_EQ(text, c.text) << c.kind;
    }
    // Races use the low byte, so 257 is race 1. An unknown race returns false but still writes a
    // text, T3103.
    const struct { int race; bool ok; const char* text; } races[] = {
        {1, true, "T3605"}, {3, true, "T3608"}, {11, true, "T3602"}, {13, true, "T3604"}, {256 + 1, true, "T3605"},
        {0, false, "T3103"}, {5, false, "T3103"}, {14, false, "T3103"},
    };
    for (const auto& c : races) {
        std::string text;
        EXPECT_EQ(CGameBase::GetTextByRace(c.race, text), c.ok) << c.race;
        EXPECT_EQ(text, c.text) << c.race;
    }
}

TEST(GameBase, ClassGroupsAndWeaponKinds)
{
    // Group 100 stands for codes in no group, such as 1 and 113. 101 + 512 has the low byte 101
    // and so lands in group 0.
    const struct { int code; int group; } groups[] = {
        {101, 0}, {206, 0}, {102, 1}, {208, 1}, {103, 2}, {210, 2}, {104, 3}, {212, 3}, {113, 100}, {1, 100},
        {101 + 512, 0},
    };
    for (const auto& c : groups)
        EXPECT_EQ(CGameBase::GetClassGroup(c.code), c.group) << c.code;
    // Counting over negative and large kinds catches any extra match. If kinds were cut to a byte,
    // -126 would count as 130 and the total would pass 14.
    int weapons = 0;
    for (int kind = -300; kind < 300; ++kind)
        weapons += CGameBase::IsWeaponKind(kind) ? 1 : 0;
    EXPECT_EQ(weapons, 14);
    EXPECT_TRUE(CGameBase::IsWeaponKind(130));
    EXPECT_FALSE(CGameBase::IsWeaponKind(60));
}

TEST(GameBase, ItemFileNames)
{
    // The slot picks the extension and the return value, and part or plug is 255 where it doesn't
    // apply. Digits are split from the right as 1, 2, 4 and the rest: 123456789 gives
    // 12_3456_78_9. For a body part the race is added to the four-digit group, so race 2 turns
    // 3456 into 3458, and -1 adds nothing.
    const struct {
        std::int8_t slot;
        int race;
        int want;
        std::uint8_t part, plug;
        const char* model;
    } cases[] = {
        {3, -1, 1, 255, 0, "Item\\12_3456_78_9.r4cplug"},
        {4, -1, 1, 255, 1, "Item\\12_3456_78_9.r4cplug"},
        {6, 2, 2, 1, 255, "Item\\12_3458_78_9.r4cpart"},
        {6, -1, 2, 1, 255, "Item\\12_3456_78_9.r4cpart"},
        {7, 0, 2, 5, 255, "Item\\12_3456_78_9.r4cpart"},
        {3, 2, 1, 255, 0, "Item\\12_3456_78_9.r4cplug"}, // the race shifts only body parts
        {12, -1, 3, 255, 255, "Item\\12_3456_78_9.dxt"},
        {16, -1, 9, 255, 255, "Item\\12_3456_78_9.dxt"},
        {17, -1, 10, 255, 255, "Item\\12_3456_78_9.dxt"},
        {18, -1, 255, 255, 255, "Item\\12_3456_78_9"},
        {-1, -1, 255, 255, 255, "Item\\12_3456_78_9"},
    };
    for (const auto& c : cases) {
        __TABLE_ITEM_BASIC basic;
        // The slot field is unsigned, so -1 is stored as 255.
        basic.bySlot = static_cast<std::uint8_t>(c.slot);
        basic.iModelNumber = 123456789;
        basic.iIconNumber = 100020304;
        std::string model, icon;
        // Started at 0 so that an expected 255 must have been written by the call.
        std::uint8_t part = 0, plug = 0;
        EXPECT_EQ(CGameBase::BuildItemFileNames(&basic, nullptr, &model, &icon, part, plug, c.race), c.want) << int(c.slot);
        EXPECT_EQ(model, c.model) << int(c.slot);
        EXPECT_EQ(icon, "UI\\ItemIcon_10_0020_30_4.dxt");
        EXPECT_EQ(part, c.part) << int(c.slot);
        EXPECT_EQ(plug, c.plug) << int(c.slot);
    }

    __TABLE_ITEM_BASIC basic;
    basic.bySlot = 3;
    basic.iModelNumber = 10000000;
    basic.iIconNumber = 5;
    __TABLE_ITEM_EXT ext;
    ext.iModelNumber = 20000010;
    std::string model, icon;
    std::uint8_t part = 0, plug = 0;
    CGameBase::BuildItemFileNames(&basic, &ext, &model, &icon, part, plug, -1);
    EXPECT_EQ(model, "Item\\2_0000_01_0.r4cplug"); // the extension's model number wins when set
    EXPECT_EQ(icon, "UI\\ItemIcon_0_0000_00_5.dxt"); // its icon number 0 leaves the basic one

    basic.iModelNumber = 0; // no model of its own: no model name, whatever the extension says
    // A null icon pointer is allowed when the caller doesn't want that name.
    CGameBase::BuildItemFileNames(&basic, &ext, &model, nullptr, part, plug, -1);
    EXPECT_EQ(model, "");
    // Without a basic row nothing is built, even with an extension: the indices become 255 and the
    // icon name left from the first call is cleared.
    EXPECT_EQ(CGameBase::BuildItemFileNames(nullptr, &ext, &model, &icon, part, plug, -1), 255);
    EXPECT_EQ(part, 255);
    EXPECT_EQ(plug, 255);
    EXPECT_EQ(icon, "");
}

// The two functions undo each other. The smallest int is written as -2147483647 - 1 because
// 2147483648 doesn't fit an int, and formatting it must not rely on negating it in 32 bits.
TEST(GameBase, ThousandsAndCommas)
{
    const struct { std::int32_t value; const char* text; } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "-1,234,567"}, {-999, "-999"},
        {100000, "100,000"}, {2147483647, "2,147,483,647"}, {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGameBase::FormatThousands(c.value), c.text);
        EXPECT_EQ(CGameBase::RemoveCommas(c.text), std::to_string(c.value));
    }
}
