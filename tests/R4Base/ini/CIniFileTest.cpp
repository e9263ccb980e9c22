/*
 * Checks how the option file reader splits lines into sections, keys and numbers. Most tests build
 * a text, save it to a temporary folder, load it and compare GetInt results; the others work on
 * one reader across several calls. Loads, defaults and SetString all write to the same stored
 * values, so the order of calls matters.
 */
#include "R4Base/ini/CIniFile.h"

#include "tests/support/TempDir.h"
#include "tools/fixtures/IniWriter.h"

#include <gtest/gtest.h>

using fixtures::IniWriter;

namespace {

struct Query {
    const char* section;
    const char* key;
    int defaultValue;
    int expected;
};

// The queries share one reader and run in order; as a missing key stores its default, an earlier
// query can decide a later one. A failed ASSERT leaves this helper but not the test that called
// it.
void ExpectQueries(const IniWriter& file, std::initializer_list<Query> queries)
{
    TempDir dir;
    ASSERT_TRUE(file.Save(dir / "Option.ini"));
    CIniFile ini;
    ASSERT_TRUE(ini.Load(dir / "Option.ini"));
    for (const Query& q : queries)
        EXPECT_EQ(ini.GetInt(q.section, q.key, q.defaultValue), q.expected)
            << "[" << q.section << "] " << q.key << "\n" << file.Text();
}

} // namespace

TEST(CIniFile, NamesIgnoreCaseAndValuesAreTrimmed)
{
    // Blanks before a key belong to its name, so "  height" finds 768 while "Height" is missing
    // and gives its default 0. Blanks after the key and around the value are dropped.
    ExpectQueries(IniWriter().Section("Screen").Line("Width = 1024 ").Line("  Height\t=\t768"),
                  {{"screen", "WIDTH", 800, 1024}, {"SCREEN", "  height", 0, 768}, {"Screen", "Height", 0, 0}});
}

TEST(CIniFile, ValuesConvertAsAtolDoes)
{
    // A key that exists never falls back to the default 7: "abc" gives 0, and a number too large
    // stops at 2147483647.
    ExpectQueries(IniWriter().Section("S").Set("a", "abc").Line("b = -5x").Set("c", "+12").Set("d", "")
                      .Set("e", "99999999999").Set("f", "3.9"),
                  {{"S", "a", 7, 0}, {"S", "b", 7, -5}, {"S", "c", 7, 12}, {"S", "d", 7, 0},
                   {"S", "e", 7, 2147483647}, {"S", "f", 7, 3}});
}

TEST(CIniFile, KeysBeforeTheFirstHeaderAndSections)
{
    ExpectQueries(IniWriter().Set("Width", 800).Section("Screen").Set("Depth", 32),
                  {{"", "Width", 0, 800}, {"Screen", "Width", 7, 7}, {"Screen", "Depth", 0, 32}});
    // [a]b] names a]b; [] names the empty section; ]x[ is an invalid line that mutes what follows.
    ExpectQueries(IniWriter().Section("a]b").Set("k", 1).Line("[]").Set("k", 2).Line("]x[").Set("k", 3).Line(" [ Sp ] ").Set("k", 4),
                  {{"a]b", "k", 0, 1}, {"", "k", 0, 2}, {" Sp ", "k", 0, 4}});
}

TEST(CIniFile, InvalidLinesMuteKeysUntilTheNextHeader)
{
    // A semicolon has no special meaning: without an equals sign the line is invalid and mutes
    // Height, with one it is a key named ";commented".
    ExpectQueries(IniWriter().Section("Screen").Line("junk").Set("Width", 1).Line("; a remark").Set("Height", 2)
                      .Section("Sound").Set("Bgm", 1).Line(";commented=5"),
                  {{"Screen", "Width", 9, 9}, {"Screen", "Height", 9, 9}, {"Sound", "Bgm", 0, 1},
                   {"Sound", ";commented", 0, 5}});
}

TEST(CIniFile, LaterDuplicatesWinAndRepeatedSectionsMerge)
{
    // The third header adds z to section A and keeps the x read earlier.
    ExpectQueries(IniWriter().Section("A").Set("x", 1).Set("X", 2).Section("B").Set("y", 3).Section("a").Set("z", 4),
                  {{"A", "x", 0, 2}, {"A", "z", 0, 4}, {"b", "Y", 0, 3}});
}

TEST(CIniFile, MissingKeysRememberTheFirstDefault)
{
    CIniFile ini;
    EXPECT_EQ(ini.GetInt("Sound", "Volume", 3), 3);
    // The first call stored 3, so the new default 9 is ignored.
    EXPECT_EQ(ini.GetInt("sound", "VOLUME", 9), 3);
    EXPECT_EQ(ini.GetInt("Sound", "Neg", -12), -12);
    EXPECT_EQ(ini.GetInt("Sound", "Neg", 0), -12);
    EXPECT_TRUE(ini.SetString("Sound", "Volume", "40"));
    EXPECT_EQ(ini.GetInt("Sound", "Volume", 3), 40);
}

TEST(CIniFile, LoadsAddUpAndAMissingFileChangesNothing)
{
    TempDir dir;
    ASSERT_TRUE(IniWriter().Section("A").Set("x", 1).Set("y", 1).Save(dir / "one.ini"));
    ASSERT_TRUE(IniWriter().Section("a").Set("Y", 2).Save(dir / "two.ini"));
    CIniFile ini;
    ASSERT_TRUE(ini.Load(dir / "one.ini"));
    // Replaces y with 2 and leaves x from the first file alone.
    ASSERT_TRUE(ini.Load(dir / "TWO.INI"));  // found without regard to case
    EXPECT_FALSE(ini.Load(dir / "missing.ini"));
    EXPECT_EQ(ini.GetInt("A", "x", 0), 1);
    EXPECT_EQ(ini.GetInt("A", "y", 0), 2);

    // A last line without a line feed is read too.
    dir.WriteFile("tail.ini", "[T]\nk=5");
    ASSERT_TRUE(ini.Load(dir / "tail.ini"));
    EXPECT_EQ(ini.GetInt("T", "k", 0), 5);
}
