// The test server's account file: what one run writes, the next reads back, and lines it refuses.
#include "tests/support/TempDir.h"
#include "tools/testserver/AccountBook.h"

#include <gtest/gtest.h>

using testserver::AccountBook;
using testserver::CharacterEntry;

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
    EXPECT_EQ(c.items[0], 0);
    EXPECT_TRUE(a.places[0].name.empty());
}

TEST(AccountBook, ANameOfMoreThanTwentyBytesIsRefusedAsABadName)
{
    AccountBook book;
    book.LogIn("a");
    CharacterEntry c;
    c.name = std::string(21, 'x');
    EXPECT_EQ(book.Create("a", 0, c), AccountBook::NameRefused);
    c.name = std::string(19, 'y') + "\xC7\xD1"; // a two-byte character counts as two
    EXPECT_EQ(book.Create("a", 0, c), AccountBook::NameRefused);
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

    const char* bad[] = {
        "account a 3\n",                      // no such nation
        "character a 3 1 101 1 0 0 21 X\n",   // place out of range
        "character a 0 1 101 1 0 0 21\n",     // no name
        "account %zz 1\n",                    // a broken escape
        "player a 1\n",                       // an unknown record
    };
    for (const char* line : bad) {
        dir.WriteFile("bad.txt", std::string("# remark\naccount ok 1\n") + line);
        AccountBook book(dir / "bad.txt");
        error.clear();
        EXPECT_FALSE(book.Load(&error)) << line;
        EXPECT_NE(error.find("bad.txt:3"), std::string::npos) << error;
        EXPECT_EQ(book.Accounts().count("ok"), 1u) << "the lines before the bad one are kept";
    }
}
