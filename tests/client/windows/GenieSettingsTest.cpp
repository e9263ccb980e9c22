// The helper's settings in section "Genie" of Option.ini: defaults, ranges, slot and monster lists, and
// the rest of the file left as it was.
#include "R4Base/base/BasePath.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/OptionIniPath.h"
#include "platform/profile/ProfileFile.h"
#include "tests/support/ScopedTextsTable.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Slots6 = std::array<GenieSlot, 6>;

// Loads and saves the helper's settings against an Option.ini in a temporary folder, without a
// panel, a player or a host. Put() plants a value as if edited by hand, Loaded() reads it with a
// new helper, and Written() shows what a save left in the file.
struct GenieSettingsTest : ::testing::Test {
    void SetUp() override
    {
        fs::create_directories(dir.Path() / "Game");
        SetBasePath((dir.Path() / "Game").string());
        std::vector<__TABLE_UPC_SKILL> rows;
        // A slot loads only if its skill is in this table; any other id stands for an unknown
        // skill.
        for (std::uint32_t id : {101001u, 101002u, 490010u}) {
            __TABLE_UPC_SKILL s;
            s.dwID = id;
            rows.push_back(s);
        }
        ASSERT_TRUE(fixtures::LoadRows(tables.Tables().Skills, rows));
    }
    // Both strings are restored directly, so later tests find the base path exactly as it was.
    void TearDown() override
    {
        BasePath = savedBase;
        BasePathAsGiven = savedAsGiven;
    }

    fs::path File() const { return dir.Path() / "Game" / "Option.ini"; }
    void Put(const char* key, const char* value) const
    {
        ASSERT_TRUE(platform::WritePrivateProfileStringA("Genie", key, value, File()));
    }
    // The fallback text tells a key that is absent from one saved empty.
    std::string Written(const char* key) const
    {
        return platform::GetPrivateProfileString("Genie", key, "<missing>", File());
    }
    // A new helper each time, so that whatever it holds came from the file or the defaults and not
    // from an earlier step.
    static std::unique_ptr<CUIGenie> Loaded()
    {
        auto g = std::make_unique<CUIGenie>();
        g->LoadSettings();
        return g;
    }

    std::string savedBase = BasePath;
    std::string savedAsGiven = BasePathAsGiven;
    TempDir dir;
    ScopedTextsTable tables{{}};
};

TEST_F(GenieSettingsTest, NoFileGivesTheDefaultsAndSavingWritesThemBesideTheProgramInItsRealCase)
{
    // A lower-case twin of the base folder must not receive the file.
    fs::create_directories(dir.Path() / "game");
    // The folder keeps its capital letter and the file name is joined with a backslash, while the
    // checks below look for the file through the native path.
    EXPECT_EQ(GetOptionIniPath(), (dir.Path() / "Game").string() + "\\Option.ini");

    CUIGenie g;
    g.LoadSettings();
    EXPECT_EQ(g.Settings(), GenieSettings{});
    // The helper lives for the whole run: a key missing from the file gives the default, not the last
    // character's value.
    g.Settings().attackRange = 60;
    g.Settings().rest = true;
    g.LoadSettings();
    EXPECT_EQ(g.Settings().attackRange, 25);
    EXPECT_FALSE(g.Settings().rest);
    EXPECT_EQ(g.AttackSlots(), Slots6{});
    EXPECT_TRUE(g.Monsters().empty());

    // A save writes the defaults too, so the file lists the keys even when nothing was changed.
    g.SaveSettings();
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(dir.Path() / "game" / "Option.ini"));
    EXPECT_EQ(Written("AttackMode"), "1");
    EXPECT_EQ(Written("Rest"), "0");
    EXPECT_EQ(Written("ActivityRange"), "40");
    EXPECT_EQ(Written("AttackSlots"), "|||||");
    EXPECT_EQ(Written("SupportSlots"), "|||||||||||");
    EXPECT_EQ(Written("Monsters"), "");
    EXPECT_EQ(Loaded()->Settings(), GenieSettings{});
}

TEST_F(GenieSettingsTest, ValuesAreHeldToTheirRanges)
{
    // A case sets either number or flag and leaves the other null; expected serves both, with 0
    // and 1 for a flag.
    struct Case {
        const char* key;
        const char* value;
        int GenieSettings::*number;
        bool GenieSettings::*flag;
        int expected;
    };
    // Numbers are read from their leading digits and then held to the range: "77%" gives 77, while
    // "abc" gives 0 and is raised to 5. For a flag, any number but 0 is on, so "-1" is on and "no"
    // is off.
    const Case cases[] = {
        {"AttackRange", "3", &GenieSettings::attackRange, nullptr, 5},
        {"AttackRange", "61", &GenieSettings::attackRange, nullptr, 60},
        {"ActivityRange", "900", &GenieSettings::activityRange, nullptr, 150},
        {"RestPct", "0", &GenieSettings::restPct, nullptr, 5},
        {"RecoverySkillPct", "-20", &GenieSettings::recoverySkillPct, nullptr, 5},
        {"HpPotionPct", "abc", &GenieSettings::hpPotionPct, nullptr, 5},
        {"MpPotionPct", "77%", &GenieSettings::mpPotionPct, nullptr, 77},
        {"MpPotionPct", "", &GenieSettings::mpPotionPct, nullptr, 30}, // empty keeps the default
        {"AttackMode", "7", nullptr, &GenieSettings::attackMode, 1},
        {"AttackMode", "0", nullptr, &GenieSettings::attackMode, 0},
        {"Rest", "-1", nullptr, &GenieSettings::rest, 1},
        {"TargetAll", "no", nullptr, &GenieSettings::targetAll, 0},
    };
    for (const Case& c : cases) {
        // Removing the file keeps the previous case's key from showing up in this one.
        fs::remove(File());
        Put(c.key, c.value);
        const GenieSettings s = Loaded()->Settings();
        EXPECT_EQ(c.number ? s.*c.number : int(s.*c.flag), c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(GenieSettingsTest, SlotEntriesLoadByPositionAndUnknownOrMalformedOnesLoadEmpty)
{
    struct Case {
        const char* value;
        Slots6 expected;
    };
    // An entry is split at its first two colons and the rest is the icon, so "ui\a:b.dxt" keeps
    // its own colon. Numbers may have a leading blank or sign and trailing letters. The item id is
    // kept although no item table is loaded here.
    const Case cases[] = {
        {"|101001:0:icon.dxt", {GenieSlot{}, GenieSlot{101001, 0, "icon.dxt"}}},
        {"101001:0:ui\\a:b.dxt", {GenieSlot{101001, 0, "ui\\a:b.dxt"}}},
        {" +101002:379001x:i.dxt", {GenieSlot{101002, 379001, "i.dxt"}}},
        {"101001:0|101002", {}},                      // fewer than two colons
        {"999999:0:x.dxt|0:5:y.dxt|abc:0:z.dxt", {}}, // unknown skill, skill 0, no digits
        {"||||||101001:0:late.dxt", {}},              // pieces past the sixth are ignored
        {"|||||490010:379001:pot.dxt", {GenieSlot{}, {}, {}, {}, {}, GenieSlot{490010, 379001, "pot.dxt"}}},
    };
    for (const Case& c : cases) {
        Put("AttackSlots", c.value);
        CUIGenie g;
        // Without this a load that skipped empty or malformed entries would pass unnoticed.
        g.AttackSlots()[0] = {101002, 0, "stale.dxt"}; // a load replaces every entry
        g.LoadSettings();
        EXPECT_EQ(g.AttackSlots(), c.expected) << c.value;
    }
}

TEST_F(GenieSettingsTest, EverythingSurvivesASaveAndALoad)
{
    CUIGenie g;
    GenieSettings& s = g.Settings();
    s.attackMode = false;
    s.basicAttack = false;
    // This and the two ranges below sit on the ends of what a load accepts, so they must come back
    // unchanged.
    s.recoverySkillPct = 95;
    s.attackRange = 5;
    s.activityRange = 150;
    s.recoveryMode = false;
    s.useHpPotion = false;
    s.hpPotionPct = 12;
    s.useMpPotion = false;
    s.mpPotionPct = 88;
    s.rest = true;
    s.restPct = 70;
    s.supportMode = false;
    s.autoLoot = false;
    s.returnToStart = false;
    s.stopWhenFull = true;
    s.targetAll = false;
    // A colon in the icon name checks that saving and loading agree on where an entry is split.
    g.AttackSlots()[1] = {101001, 0, "a:b.dxt"};
    g.HealSlots()[5] = {101002, 0, "heal.dxt"};
    g.SupportSlots()[11] = {490010, 379001, "pot.dxt"};
    g.Monsters() = {"Orc", "Bandit"};
    g.SaveSettings();

    EXPECT_EQ(Written("AttackSlots"), "|101001:0:a:b.dxt||||");
    // The names are kept in a set, so they are written in sorted order and not in the order given.
    EXPECT_EQ(Written("Monsters"), "Bandit|Orc");

    const auto back = Loaded();
    EXPECT_EQ(back->Settings(), g.Settings());
    EXPECT_EQ(back->AttackSlots(), g.AttackSlots());
    EXPECT_EQ(back->HealSlots(), g.HealSlots());
    EXPECT_EQ(back->SupportSlots(), g.SupportSlots());
    EXPECT_EQ(back->Monsters(), g.Monsters());
}

TEST_F(GenieSettingsTest, MonsterNamesAreUniqueSortedAndCutWithAnOverlongValue)
{
    // Repeated names collapse and the empty pieces between or after bars are dropped, so the save
    // below writes three names.
    Put("Monsters", "Orc||Orc|Bandit|Orc Chief|");
    CUIGenie g;
    g.LoadSettings();
    EXPECT_EQ(g.Monsters(), (std::set<std::string>{"Bandit", "Orc", "Orc Chief"}));
    g.SaveSettings();
    EXPECT_EQ(Written("Monsters"), "Bandit|Orc|Orc Chief");

    // 1000 names of 5 bytes and a bar each: the read stops at 4095 bytes, inside the 683rd name.
    std::string names;
    for (int i = 0; i < 1000; ++i)
        names += std::to_string(10000 + i) + "|";
    // A name and its bar take 6 bytes. 682 of them fill 4092, so the last 3 bytes read are "106",
    // the start of "10682". The 682 whole names and that piece make 683.
    Put("Monsters", names.c_str());
    EXPECT_EQ(ReadGenieString("Monsters").size(), 4095u);
    const std::set<std::string> loaded = Loaded()->Monsters();
    EXPECT_TRUE(loaded.count("10681"));
    EXPECT_TRUE(loaded.count("106")); // the cut piece
    EXPECT_FALSE(loaded.count("10682"));
    EXPECT_EQ(loaded.size(), 683u);
}

TEST_F(GenieSettingsTest, SavingKeepsTheRestOfTheFileAndDropsTheObsoleteKeys)
{
    // The file holds a comment at the top, another inside the section, two obsolete keys, and a
    // section after the helper's own; the save has to get along with all of them.
    const std::string before = "; written by hand\r\n"
                               "[Game]\r\nWidth=1024\r\n"
                               "[Genie]\r\nSkills=1|2\r\nAttackRange=33\r\n; my range\r\nSpeedScroll=1\r\n"
                               "[AutoLoot]\r\nEnabled=1\r\n";
    dir.WriteFile("Game/Option.ini", before);
    CUIGenie g;
    g.LoadSettings();
    EXPECT_EQ(g.Settings().attackRange, 33);
    g.SaveSettings();

    const std::string after = dir.ReadFile("Game/Option.ini");
    // The pieces are searched with their line ends, so they also prove order: the range is
    // rewritten in place, with the hand-written comment still right below it.
    for (const char* kept : {"; written by hand\r\n[Game]\r\nWidth=1024\r\n[Genie]\r\n", "AttackRange=33\r\n; my range\r\n",
                             "[AutoLoot]\r\nEnabled=1\r\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
    EXPECT_EQ(Written("Skills"), "<missing>");
    EXPECT_EQ(Written("SpeedScroll"), "<missing>");
    EXPECT_EQ(Written("TargetAll"), "1");
    // New keys must go into the helper's section. Simply appended to the end of the file they
    // would belong to [AutoLoot].
    EXPECT_EQ(platform::GetPrivateProfileString("AutoLoot", "TargetAll", "<missing>", File()), "<missing>");
}

} // namespace
