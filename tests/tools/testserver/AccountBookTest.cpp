// The test server's account file: what one run writes, the next reads back, and lines it refuses.
#include "tests/support/TempDir.h"
#include "tools/testserver/AccountBook.h"

#include <gtest/gtest.h>

using testserver::AccountBook;
using testserver::CharacterEntry;
using testserver::CharacterProgress;

// These tests mostly write through one AccountBook and read through a second one on the same path,
// so that nothing still held in memory can pass for what the file says. There is no call to save:
// LogIn, ChooseNation, Create and Keep each change the book and write it, and WriteError tells how
// the last write went. Reading is a separate step, since a new book knows nothing of its file
// until Load is called. Accounts gives the list entries of an account's places, while Progress
// gives the fuller record of one named character.
TEST(AccountBook, NamesWithBlanksAndHighBytesSurviveTheFile)
{
    TempDir dir;
    const std::string odd = "two words%\xB0\xA1\n";
    {
        AccountBook book(dir / "accounts.txt");
        book.LogIn(odd);
        EXPECT_EQ(book.ChooseNation(odd, 1), 1);
        CharacterEntry c;
        c.name = "Name\xC7\xD1";
        c.race = 2;
        c.classCode = 104;
        c.level = 1;
        c.face = 3;
        c.hair = 2;
        c.zone = 21;
        c.items[0] = 1234000; // items are not kept
        EXPECT_EQ(book.Create(odd, 2, c), AccountBook::Created);
        // This account never chooses a nation, so it must come back with nation 0.
        book.LogIn("plain");
        EXPECT_TRUE(book.WriteError().empty()) << book.WriteError();
    }
    AccountBook again(dir / "accounts.txt");
    std::string error;
    ASSERT_TRUE(again.Load(&error)) << error;
    ASSERT_EQ(again.Accounts().size(), 2u);
    EXPECT_EQ(again.Accounts().at("plain").nation, 0);
    const AccountBook::Account& a = again.Accounts().at(odd);
    EXPECT_EQ(a.nation, 1);
    const CharacterEntry& c = a.places[2];
    EXPECT_EQ(c.name, "Name\xC7\xD1");
    EXPECT_EQ(std::tuple(c.race, c.classCode, c.level, c.face, c.hair, c.zone),
              std::tuple(std::uint8_t(2), std::uint16_t(104), std::uint8_t(1), std::uint8_t(3), std::uint8_t(2), std::uint8_t(21)));
    // The 1234000 set above is gone: the entry's items are not stored from what Create was given
    // but, as a later test shows, follow from what the character wears.
    EXPECT_EQ(c.items[0], 0);
    EXPECT_TRUE(a.places[0].name.empty());
}

TEST(AccountBook, ANameOfMoreThanTwentyBytesIsRefusedAsABadName)
{
    // A book without a path is enough here, as nothing is read back.
    AccountBook book;
    book.LogIn("a");
    CharacterEntry c;
    c.name = std::string(21, 'x');
    EXPECT_EQ(book.Create("a", 0, c), AccountBook::NameRefused);
    // 19 + 2 = 21 bytes, one over the limit, although it would show as 20 characters.
    c.name = std::string(19, 'y') + "\xC7\xD1"; // a two-byte character counts as two
    EXPECT_EQ(book.Create("a", 0, c), AccountBook::NameRefused);
    // The two refusals must have left place 0 free, or this Create could not succeed.
    c.name = std::string(20, 'x');
    EXPECT_EQ(book.Create("a", 0, c), AccountBook::Created);
    EXPECT_EQ(book.Accounts().at("a").places[0].name, c.name);
}

TEST(AccountBook, AMissingFileIsAnEmptyBookAndABadLineIsNamed)
{
    TempDir dir;
    AccountBook missing(dir / "none.txt");
    std::string error;
    EXPECT_TRUE(missing.Load(&error));
    EXPECT_TRUE(missing.Accounts().empty());

    // Each of these becomes the third line of a file whose first two lines make the account ok
    // with a character in place 0. That is why an item for place 1 has no owner, while the other
    // item lines fail on their slot or area alone. Slots count from 0, so 28 and 14 are the first
    // numbers past the bag and the worn places.
    const char* bad[] = {
        "account a 3\n",                      // no such nation
        "character a 3 1 101 1 0 0 21 X\n",   // place out of range
        "character a 0 1 101 1 0 0 21\n",     // no name
        "account %zz 1\n",                    // a broken escape
        "player a 1\n",                       // an unknown record
        "item ok 1 bag 0 150000 50 1\n",      // a place without a character
        "item ok 0 bag 28 150000 50 1\n",     // past the bag's 28 slots
        "item ok 0 wear 14 150000 50 1\n",    // past the 14 worn places
        "item ok 0 pocket 0 150000 50 1\n",   // no such area
        "progress ok 0 1 0 100 0 0 0 0 100 0 1 2 3 4 5 1 2 3 4 5 0 0 0 0 0 0 0 0\n", // a skill point short
        "progress ok 0 1 0 100 0 0 0 0 100 0 300 2 3 4 5 1 2 3 4 5 0 0 0 0 0 0 0 0 0 0\n", // a stat above 255
    };
    for (const char* line : bad) {
        dir.WriteFile("bad.txt", std::string("account ok 1\ncharacter ok 0 1 101 1 0 0 21 Ok\n") + line);
        AccountBook book(dir / "bad.txt");
        // The string is shared by all rounds; a message left from the round before would satisfy
        // the search for bad.txt:3.
        error.clear();
        EXPECT_FALSE(book.Load(&error)) << line;
        EXPECT_NE(error.find("bad.txt:3"), std::string::npos) << error;
        EXPECT_EQ(book.Accounts().count("ok"), 1u) << "the lines before the bad one are kept";
    }
}

TEST(AccountBook, WhatACharacterKeptOfItsPlaySurvivesTheFile)
{
    TempDir dir;
    // This lives outside the block so that it outlasts the first book and can be compared with
    // what the second one loads.
    CharacterProgress played = CharacterProgress::Created();
    {
        AccountBook book(dir / "accounts.txt");
        book.LogIn("a");
        CharacterEntry c;
        c.name = "Kept";
        const std::array<std::uint8_t, 5> chosen{71, 60, 55, 40, 30};
        // The stats passed here replace the start stats in the new record, and no points are left
        // to spend.
        ASSERT_EQ(book.Create("a", 1, c, &chosen), AccountBook::Created);
        ASSERT_NE(book.Progress("a", "Kept"), nullptr);
        EXPECT_FALSE(book.Progress("a", "Kept")->played);
        EXPECT_EQ(book.Progress("a", "Kept")->stats, chosen);
        EXPECT_EQ(book.Progress("a", "Kept")->statPoints, 0);
        EXPECT_EQ(book.Progress("a", "Nobody"), nullptr);

        // This is a copy: the changes below reach the book only through Keep.
        played = *book.Progress("a", "Kept");
        played.played = true;
        // The value is above 2147483647, so it would not survive being read or written as a signed
        // 32-bit number.
        played.exp = 4000000000u;
        played.expNeeded = 6400;
        played.gold = 123456;
        played.x10 = 8571;
        played.z10 = 4289;
        played.y10 = -35; // below the sea's level
        played.hp = 180;
        played.statPoints = 3;
        played.stats[0] = 74;
        played.skillPoints = {1, 0, 0, 0, 0, 2, 0, 0, 0};
        played.equipment[10] = {150000, 50, 1};
        played.equipment[4] = {140008, 80, 1};
        // Slot 27 is the last of the bag's 28, which shows that the whole range is written.
        played.bag[27] = {170000, 1, 9999};
        played.ware[191] = {110021, 40, 1};
        played.storedGold = 700;
        // Only level, class and zone are filled in. The name stays empty, yet the character is
        // still found as Kept after loading, so Keep does not take the name from this entry.
        CharacterEntry now;
        now.level = 7;
        now.classCode = 105;
        now.zone = 51;
        EXPECT_TRUE(book.Keep("a", "Kept", now, played));
        // An unknown name is refused through the return value alone; WriteError stays empty.
        EXPECT_FALSE(book.Keep("a", "Nobody", now, played));
        EXPECT_TRUE(book.WriteError().empty()) << book.WriteError();
    }
    AccountBook again(dir / "accounts.txt");
    std::string error;
    ASSERT_TRUE(again.Load(&error)) << error;
    ASSERT_NE(again.Progress("a", "Kept"), nullptr);
    EXPECT_EQ(*again.Progress("a", "Kept"), played);
    const CharacterEntry& entry = again.Accounts().at("a").places[1];
    EXPECT_EQ(std::tuple(entry.level, entry.classCode, entry.zone), std::tuple(std::uint8_t(7), std::uint16_t(105), std::uint8_t(51)));
    // The list's items show what it wears: the upper body second, the legs sixth.
    EXPECT_EQ(entry.items[1], 140008);
    // The list numbers its items differently from the worn places: equipment[4] shows as items[1]
    // and equipment[10] as items[5]. Nothing is worn in the place behind items[0], so that one is
    // 0.
    EXPECT_EQ(entry.items[5], 150000);
    EXPECT_EQ(entry.durability[5], 50);
    EXPECT_EQ(entry.items[0], 0);
}

TEST(AccountBook, AFileOfAnEarlierVersionGivesItsCharactersTheStartStats)
{
    TempDir dir;
    // There is no progress line for this character. Load accepts that and gives it the record of a
    // newly created one, although its list entry says level 3.
    dir.WriteFile("accounts.txt", "account a 1\ncharacter a 0 1 101 3 0 0 21 Old\n");
    AccountBook book(dir / "accounts.txt");
    std::string error;
    ASSERT_TRUE(book.Load(&error)) << error;
    ASSERT_NE(book.Progress("a", "Old"), nullptr);
    EXPECT_EQ(*book.Progress("a", "Old"), CharacterProgress::Created());
    EXPECT_EQ(book.Progress("a", "Old")->stats, CharacterProgress::kStartStats);
}

TEST(AccountBook, AWriteThatCannotFinishLeavesTheLastWholeFile)
{
    TempDir dir;
    AccountBook book(dir / "accounts.txt");
    book.LogIn("first");
    // A good file must exist before the next write is blocked, or there would be nothing to
    // preserve.
    ASSERT_TRUE(book.WriteError().empty());
    // The new file cannot be made (a folder stands in its place): the old file stays as it was.
    std::filesystem::create_directory(dir / "accounts.txt.new");
    // The book writes to accounts.txt.new before it touches accounts.txt, so the folder of that
    // name makes the write fail early. The login itself stays in memory.
    book.LogIn("second");
    EXPECT_NE(book.WriteError().find("cannot write"), std::string::npos);
    // A second book is needed to see the file, since the first one already holds the account
    // second.
    AccountBook reread(dir / "accounts.txt");
    std::string error;
    ASSERT_TRUE(reread.Load(&error)) << error;
    EXPECT_EQ(reread.Accounts().count("first"), 1u);
    EXPECT_EQ(reread.Accounts().count("second"), 0u);
    // Once it can be written again, the next change writes all of it.
    std::filesystem::remove(dir / "accounts.txt.new");
    // A write puts out the whole book and a good one clears the error, so the file ends with three
    // accounts, among them second, whose own write had failed.
    book.LogIn("third");
    EXPECT_TRUE(book.WriteError().empty());
    AccountBook later(dir / "accounts.txt");
    ASSERT_TRUE(later.Load(&error)) << error;
    EXPECT_EQ(later.Accounts().size(), 3u);
}
