/*
 * Checks reading and writing of INI files through the profile functions, working on small files in
 * a temporary folder. The read tests cover matching, number parsing and buffer limits. The write
 * tests compare the whole file afterwards, since a write must leave alone every line it is not
 * about. Several write and then read back, which shows that both sides agree on the format.
 */
#include "platform/profile/ProfileFile.h"

#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Mixes spacing, quotes, letter case, an empty value and a blank line between sections, so that
// one text serves the read and the write tests.
const char* kIni =
    "; settings\r\n"
    "[Server]\r\n"
    "Count = 2\r\n"
    "IP0=\"127.0.0.1\"\r\n"
    "ip1 = host.example \r\n"
    "\r\n"
    "[Genie]\r\n"
    "HpPotionPct=-40\r\n"
    "Rest=12px\r\n"
    "Name=abc\r\n"
    "Empty=\r\n"
    "Big=4294967297\r\n";

} // namespace

TEST(ProfileFile, ReadsValuesIgnoringCaseBlanksAndQuotes)
{
    TempDir dir;
    dir.WriteFile("Server.ini", kIni);
    const auto file = dir / "SERVER.INI"; // the file name is matched without regard to case too
    EXPECT_EQ(GetPrivateProfileString("server", "COUNT", "x", file), "2");
    EXPECT_EQ(GetPrivateProfileString("Server", "IP0", "", file), "127.0.0.1");
    EXPECT_EQ(GetPrivateProfileString("Server", "IP1", "", file), "host.example");
    // The default is returned without its trailing blanks, just like a value from the file.
    EXPECT_EQ(GetPrivateProfileString("Server", "IP2", "def  ", file), "def");
    EXPECT_EQ(GetPrivateProfileString("Nope", "Count", "d", file), "d");
    EXPECT_EQ(GetPrivateProfileString("Genie", "Count", "d", file), "d"); // keys belong to their section
    EXPECT_EQ(GetPrivateProfileString("x", "y", "d", dir / "missing.ini"), "d");
}

TEST(ProfileFile, IntegerParsing)
{
    TempDir dir;
    dir.WriteFile("o.ini", kIni);
    const auto file = dir / "o.ini";
    // Big is 2^32 + 1, so keeping the low 32 bits leaves 1.
    const struct { const char* key; int def; int want; } cases[] = {
        {"HpPotionPct", 5, -40},
        {"Rest", 5, 12},     // digits up to the first other character
        {"Name", 5, 0},      // no digits at all is zero, not the default
        {"Empty", 5, 5},     // an empty value is the default
        {"Missing", 7, 7},
        {"Big", 0, 1},       // wraps at 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("Genie", c.key, c.def, file), c.want) << c.key;
}

TEST(ProfileFile, BufferTruncationAndLists)
{
    TempDir dir;
    dir.WriteFile("o.ini", kIni);
    const auto file = dir / "o.ini";
    char buf[6];
    std::memset(buf, 'z', sizeof buf);
    // Six bytes hold five characters of "host.example" and the terminator; the result counts the
    // characters only.
    EXPECT_EQ(GetPrivateProfileStringA("Server", "IP1", "", buf, sizeof buf, file), 5u);
    EXPECT_STREQ(buf, "host.");
    // With room for one byte only the terminator is stored.
    EXPECT_EQ(GetPrivateProfileStringA("Server", "IP1", "", buf, 1, file), 0u);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(GetPrivateProfileStringA("Server", "IP1", "", buf, 0, file), 0u);

    // A two-byte character is never cut in half.
    dir.WriteFile("k.ini", "[A]\nName=ab\xB0\xA1\n");
    // Four bytes leave room for three characters' worth of data, but the third byte would be the
    // first half of the pair, so copying stops after "ab".
    EXPECT_EQ(GetPrivateProfileStringA("A", "Name", "", buf, 4, dir / "k.ini"), 2u);
    EXPECT_STREQ(buf, "ab");

    char list[64];
    // A null key lists the keys of the section as spelled in the file. Each name ends with a null
    // and one more closes the list; the result leaves out that last one: 6 + 4 + 4 = 14.
    const std::size_t n = GetPrivateProfileStringA("Server", nullptr, "", list, sizeof list, file);
    EXPECT_EQ(std::string(list, n + 1), std::string("Count\0IP0\0ip1\0\0", 15).substr(0, n + 1));
    EXPECT_EQ(n, 14u);
    // A null section lists the section names in the same form: 7 + 6 = 13, plus the closing null.
    const std::size_t s = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, file);
    EXPECT_EQ(std::string(list, s + 1), std::string("Server\0Genie\0\0", 14));
    char shortList[8];
    // "Server" and two nulls fill all eight bytes. A cut list still ends in two nulls, and the
    // result is then the size less two.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", shortList, sizeof shortList, file), 6u);
    EXPECT_EQ(std::string(shortList, 8), std::string("Server\0\0", 8));
}

TEST(ProfileFile, WriteRewritesInPlaceAndKeepsEverythingElse)
{
    TempDir dir;
    dir.WriteFile("o.ini", kIni);
    const auto file = dir / "o.ini";
    // The key is found without regard to case and keeps its spelling in the file; only the value
    // changes.
    ASSERT_TRUE(WritePrivateProfileStringA("genie", "REST", "30", file));
    // A new key goes after the last entry of its section, ahead of the blank line that parts it
    // from the next.
    ASSERT_TRUE(WritePrivateProfileStringA("Server", "IP2", "10.0.0.1", file));
    // A missing section is added at the end of the file.
    ASSERT_TRUE(WritePrivateProfileStringA("AutoLoot", "Enabled", "1", file));
    const std::string want =
        "; settings\r\n"
        "[Server]\r\n"
        "Count = 2\r\n"
        "IP0=\"127.0.0.1\"\r\n"
        "ip1 = host.example \r\n"
        "IP2=10.0.0.1\r\n"
        "\r\n"
        "[Genie]\r\n"
        "HpPotionPct=-40\r\n"
        "Rest=30\r\n"
        "Name=abc\r\n"
        "Empty=\r\n"
        "Big=4294967297\r\n"
        "[AutoLoot]\r\n"
        "Enabled=1\r\n";
    EXPECT_EQ(dir.ReadFile("o.ini"), want);
}

TEST(ProfileFile, WritesAfterALastLineWithoutALineBreakStartANewLine)
{
    // The unfinished last line is completed first, using the line break the file already has:
    // "\r\n" in the first case, "\n" in the second. A trailing "\r" is turned into "\r\n" and not
    // kept as part of the value.
    const struct {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"[Server]\r\nCount=1", "Launcher", "[Server]\r\nCount=1\r\n[Launcher]\r\nVersion=1301\r\n"},
        {"[Launcher]\nSite=x", "Launcher", "[Launcher]\nSite=x\nVersion=1301\n"},
        // A lone carriage return breaks no line: the new section would have joined the last one.
        {"[Server][\r", "Launcher", "[Server][\r\n[Launcher]\r\nVersion=1301\r\n"},
        {"[Launcher]\r\nSite=x\r", "launcher", "[Launcher]\r\nSite=x\r\nVersion=1301\r\n"},
        {"[Launcher]\r\nVersion=1\r", "Launcher", "[Launcher]\r\nVersion=1301\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempDir dir;
        dir.WriteFile("Server.ini", c.before);
        const auto file = dir / "Server.ini";
        ASSERT_TRUE(WritePrivateProfileStringA(c.section, "Version", "1301", file));
        EXPECT_EQ(dir.ReadFile("Server.ini"), c.after);
        // Reading back shows that the key ended up in its section and not inside the line before
        // it.
        EXPECT_EQ(GetPrivateProfileIntA("Launcher", "Version", 0, file), 1301);
    }
}

TEST(ProfileFile, DeletesKeysAndSections)
{
    TempDir dir;
    dir.WriteFile("o.ini", "[A]\nx=1\nSkills=3\ny=2\n[B]\nz=1\n[a]\nskills=4\n");
    const auto file = dir / "o.ini";
    // A null value deletes the key. Both [A] and [a] match, so Skills=3 and skills=4 go together.
    ASSERT_TRUE(WritePrivateProfileStringA("A", "SKILLS", nullptr, file));
    EXPECT_EQ(dir.ReadFile("o.ini"), "[A]\nx=1\ny=2\n[B]\nz=1\n[a]\n");
    // A null key deletes the section itself, again under both spellings.
    ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, file));
    EXPECT_EQ(dir.ReadFile("o.ini"), "[B]\nz=1\n");
    // Deleting what is not there succeeds and creates nothing.
    EXPECT_TRUE(WritePrivateProfileStringA("Q", "k", nullptr, dir / "new.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.ini"));
}

TEST(ProfileFile, WritesCannotInjectLinesAndRefuseUnreadableNames)
{
    TempDir dir;
    const auto file = dir / "o.ini";
    // The value ends at its first line break, so the rest never becomes a section of its own.
    ASSERT_TRUE(WritePrivateProfileStringA("Genie", "Monsters", "Orc|Bat\r\n[Evil]\r\nk=v", file));
    EXPECT_EQ(dir.ReadFile("o.ini"), "[Genie]\r\nMonsters=Orc|Bat\r\n");
    EXPECT_EQ(GetPrivateProfileString("Evil", "k", "none", file), "none");
    // Such names could not be read back: ']' would end the section header early, and '=' would end
    // the key.
    EXPECT_FALSE(WritePrivateProfileStringA("a]b", "k", "v", file));
    EXPECT_FALSE(WritePrivateProfileStringA("a", "k=v", "v", file));
    EXPECT_FALSE(WritePrivateProfileStringA("a", "k\nx", "v", file));
    EXPECT_FALSE(WritePrivateProfileStringA("", "k", "v", file));
    // The folder is not created for the caller; the write fails.
    EXPECT_FALSE(WritePrivateProfileStringA("a", "k", "v", dir / "no-such-folder" / "o.ini"));
}

TEST(ProfileFile, ValueRoundTripsThroughWriteAndRead)
{
    TempDir dir;
    const auto file = dir / "o.ini";
    const char* values[] = {"0", "-2147483648", "a b c", "", "x=y", "\xB0\xA1"};
    for (const char* v : values) {
        ASSERT_TRUE(WritePrivateProfileStringA("S", "K", v, file));
        // The empty value must come back as empty, not as the default, because the key exists.
        EXPECT_EQ(GetPrivateProfileString("S", "K", "default", file), v);
    }
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, file), 0); // last value is not a number
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "-2147483648", file));
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no
    // direct literal.
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, file), -2147483647 - 1);
}
