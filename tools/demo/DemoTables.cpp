// The demo's texts and data tables: the texts the screens before play show, the UIs table naming the
// demo layouts, the new-character values, and empty tables for the rest of what start-up loads.
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "platform/base/CodePage.h"
#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoCommandTexts.h"
#include "tools/demo/DemoHudLayouts.h"
#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/demo/DemoPlayLayouts.h"
#include "tools/demo/DemoPlayTexts.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/demo/DemoSocialWindows.h"
#include "tools/demo/DemoUpgradeWindows.h"
#include "tools/demo/DemoTargetMarker.h"
#include "tools/fixtures/TableWriter.h"

#include <algorithm>
#include <map>
#include <vector>

namespace demo {
namespace fs = std::filesystem;
using fixtures::CodesOf;

namespace {

// Message texts are cut into lines by hand where they would not fit the message box on one line: the
// box breaks its lines at any character.
const std::map<int, std::string>& Texts()
{
    // The braces are placeholders for values put in when a text is shown. Their number, order and
    // format belong to the code that fills them in, so a rewording has to keep them: 2905 takes
    // two values, and 4801 takes two numbers shown with three decimals.
    static const std::map<int, std::string> texts = {
        {1201, "Level {} {} {}"},
        {1417, "Priest"}, {1418, "Rogue"}, {1420, "Warrior"}, {1421, "Mage"},
        {1202, "An empty place: click it or press Enter to create a character"},
        {1501, "Deleting characters is not available here."},
        {1502, "Do you want to quit?"},
        {1601, "The connection to the server was closed."},
        {1901, "Character creation"},
        {1902, "Error 4: the server refused the character."},
        {1904, "Choose a class."},
        {1905, "Type a name."},
        {1906, "The name holds a character that is not allowed."},
        {1907, "That name is already taken."},
        {1908, "Choose a race."},
        {1910, "Error 8: the server refused the character."},
        {1911, "There is no free place for a new character."},
        {1912, "That name is not allowed:\na name has 1 to 20 characters."},
        {1913, "Spend all bonus points first."},
        {1915, "The character could not be created."},
        {2902, "Your account was in use;\nthe old session was closed. Log in again."},
        {2903, "The account is not known. Do you want to register one?"},
        {2904, "The account is not known."},
        {2905, "Cannot connect to {}\n(error {})."},
        {2906, "The game server {}\nrefused the log-in ({})."},
        {2907, "The account is blocked."},
        {2908, "The log-in failed."},
        {2909, "Log-in"},
        // What the creation window tells under its title while the mouse is over a race, a class or a
        // statistic: each race text begins with the race's name, which its button shows, and says which
        // classes the race can take (a press on the race chooses none of them yet). The window's string
        // breaks its lines at any character: they are broken by hand between words.
        {3211, "Stone Giant: the biggest and hardiest folk of Rodav, made for the front line.\n"
               "Its one class is the Warrior: click Warrior next."},
        {3216, "Dune Runner: quick, light-footed folk of the southern sands. Its classes are\n"
               "the Rogue and the Priest: click one of them next."},
        {3218, "Ash Sage: scholars of the old fires, frail but learned. Its one class is the Mage:\n"
               "click Mage next."},
        {3214, "Reed Folk: gentle river people, healers by nature. Its one class is the Priest:\n"
               "click Priest next."},
        {3203, "Frost Giant: huge, tireless folk of the northern ice. Its one class is the Warrior:\n"
               "click Warrior next."},
        {3206, "Sun Folk: the bright-haired people of Ze Dorad, good at everything. They may\n"
               "take any of the four classes: click one next."},
        {3204, "Moon Folk: graceful night people of Ze Dorad. They may take any of the four\n"
               "classes: click one next."},
        {3217, "Warrior: fights up close with sword and shield. Strength and Stamina matter\n"
               "most."},
        {3215, "Rogue: quick with bow and blade. Stamina and Dexterity matter most."},
        {3212, "Mage: casts spells from afar. Intelligence and Magic power matter most."},
        {3213, "Priest: heals and strengthens others. Strength and Intelligence matter most."},
        {3209, "Warrior: fights up close with sword and shield. Strength and Stamina matter\n"
               "most."},
        {3208, "Rogue: quick with bow and blade. Stamina and Dexterity matter most."},
        {3205, "Mage: casts spells from afar. Intelligence and Magic power matter most."},
        {3207, "Priest: heals and strengthens others. Strength and Intelligence matter most."},
        {3219, "Strength: the force of your blows. The + and - buttons spend and take back\n"
               "bonus points."},
        {3220, "Stamina: your health, and how long you last in a fight."},
        {3202, "Dexterity: how often your blows land and how often you dodge theirs."},
        {3210, "Intelligence: your magic points, and how well you cast."},
        {3201, "Magic power: the force of your spells."},
        {4801, "Client version {:.3f}\ndoes not match the server's {:.3f}."},
        {4803, "The client version does not match the server's."},
        {6066, "The server refused the character."},
        {6120, "The account is not allowed to log in now."},
        {6124, "Rodav, the nation of the highlands. Point at a race to read about it, click it,\n"
               "then its class; spend the bonus points with + and name your character."},
        {6125, "Ze Dorad, the nation of the coast. Point at a race to read about it, click it,\n"
               "then its class; spend the bonus points with + and name your character."},
        {6524, "Start the settings program?"},
    };
    // Runs once, on the first call of Texts, and the result is kept for the whole run. The lambda
    // can use the map above without capturing it because that map is static.
    static const std::map<int, std::string> merged = [] {
        // insert keeps an entry that is already there, so the order below decides who wins when
        // two maps share a number: the texts above come first, then the maps in the order they are
        // added. A later map cannot replace an earlier text.
        std::map<int, std::string> all = texts;
        // begin and end come from two separate calls, so each of these functions has to return a
        // reference to one lasting map, as SocialTexts does. A map returned by value would give
        // iterators of two different objects.
        all.insert(CommandTexts().begin(), CommandTexts().end());
        all.insert(HudTexts().begin(), HudTexts().end());
        all.insert(SocialTexts().begin(), SocialTexts().end());
        all.insert(ItemTexts().begin(), ItemTexts().end());
        all.insert(SkillTexts().begin(), SkillTexts().end());
        all.insert(UpgradeTexts().begin(), UpgradeTexts().end());
        all.insert(PlayTexts().begin(), PlayTexts().end());
        all.insert(NpcTexts().begin(), NpcTexts().end());
        return all;
    }();
    return merged;
}

// "Data\\X.tbl" below the folder.
fs::path TablePath(const fs::path& folder, std::string file)
{
    // The table names come with backslashes, which only Windows takes as separators: Data\X.tbl
    // becomes Data/X.tbl and works on other systems too. file is passed by value, so the caller's
    // name is unchanged.
    std::replace(file.begin(), file.end(), '\\', '/');
    return folder / file;
}

} // namespace

// Looks in the merged map, so the texts of all windows can be found here. An unknown number gives
// an empty string and no error.
std::string DemoText(int number)
{
    const auto it = Texts().find(number);
    return it == Texts().end() ? std::string() : it->second;
}

// Writes the texts, the UIs and the new-character table in this order and stops at the first that
// fails, with its name in the error. Files saved before that remain.
bool WriteTextsAndTables(const DemoContext& ctx, std::string* error)
{
    const fs::path& folder = ctx.folder;
    // The column types come from the record the game reads the table into, so the cells of a row
    // have to follow that record's fields in number, order and type.
    fixtures::TableWriter texts(CodesOf<__TABLE_TEXTS>());
    for (const auto& [n, t] : Texts())
        texts.Row({std::int64_t(n), t});
    // The same rows are saved under both languages' file names, so the demo shows these English
    // texts whichever of the two tables is loaded.
    if (!texts.Save(folder / "Data" / "Texts_us.tbl") || !texts.Save(folder / "Data" / "Texts_TW.tbl"))
        return Fail(error, "the texts table");

    // Both nations' rows name the same layouts, but for character creation, which shows each nation's
    // own races.
    const std::map<int, std::string> columns = {
        {24, "ui\\demo_charselect.uif"}, {25, "ui\\demo_tooltip.uif"},
        {26, "ui\\demo_messagebox.uif"}, {27, "ui\\demo_loading.uif"}, {39, "ui\\demo_ending.uif"},
        {53, "ui\\demo_loading.uif"},    {54, "ui\\demo_loading.uif"},   {118, "ui\\demo_login.uif"},
        {129, "ui\\demo_nation.uif"},
        // Play: the clan and friends pages, the party bars, the class change.
        {8, "ui\\demo_clanpage.uif"},  {10, "ui\\demo_friends.uif"}, {19, "ui\\demo_party.uif"},
        {38, "ui\\demo_classchange.uif"},
        // Layout string 14: the target marker's shape.
        {15, kTargetMarkerFile},
    };
    fixtures::TableWriter uis(CodesOf<__TABLE_UI_RESRC>());
    for (int nation = 1; nation <= 2; ++nation) {
        // A fresh copy for each nation, so that what is set for one row does not carry over into
        // the other.
        std::map<int, std::string> own = columns;
        own[23] = nation == 1 ? "ui\\demo_charcreate_ka.uif" : "ui\\demo_charcreate_el.uif";
        // The windows of play: column n holds layout string n - 1.
        for (const auto& [string, file] : PlayLayoutStrings())
            own[string + 1] = file;
        // The nation is the row's key and takes cell 0, so column c of the map lands at cell c of
        // the row.
        std::vector<fixtures::TableCell> row{std::int64_t(nation)};
        // Every column needs a cell, also those without a layout: an unnamed one gets an empty
        // string, since leaving it out would shift all later columns. A row has 145 cells, the key
        // and 144 names.
        for (int c = 1; c <= 144; ++c) {
            const auto it = own.find(c);
            // The type is named so that the cell is built directly as a string, whichever other
            // kinds a cell can hold.
            row.emplace_back(std::in_place_type<std::string>, it == own.end() ? std::string() : it->second);
        }
        uis.Row(row);
    }
    if (!uis.Save(folder / "Data" / "UIs_us.tbl") || !uis.Save(folder / "Data" / "UIs_TW.tbl"))
        return Fail(error, "the UIs table");

    // Base statistics and bonus points per race and class.
    fixtures::TableWriter newChr(CodesOf<__TABLE_NEW_CHR>());
    // Race and class code of each combination that gets a row; a race stands here once for each
    // class it can take.
    const std::pair<int, int> pairs[] = {{1, 101}, {2, 102}, {2, 104}, {3, 103}, {4, 104}, {11, 201},
                                         {12, 201}, {12, 202}, {12, 203}, {12, 204}, {13, 201}, {13, 202},
                                         {13, 203}, {13, 204}};
    for (auto [race, klass] : pairs) {
        // The last two digits of the class code pick the line, so both nations' classes with the
        // same ending share their values: 103 and 203 both give 3 - 1 = 2, the third line. The
        // ending has to be 1 to 4, as base has four lines.
        const int line = klass % 100 - 1;
        const int base[4][5] = {{65, 65, 60, 50, 50}, {60, 60, 70, 50, 50}, {50, 60, 60, 70, 60}, {60, 60, 50, 70, 50}};
        // The key joins race and class: race 12 with class 203 gives 12 * 10000 + 203 = 120203.
        // After the name come the five statistics and last the 10 bonus points, the same for every
        // pair.
        newChr.Row({std::int64_t(race * 10000 + klass), std::string("demo"), std::int64_t(base[line][0]),
                    std::int64_t(base[line][1]), std::int64_t(base[line][2]), std::int64_t(base[line][3]),
                    std::int64_t(base[line][4]), std::int64_t(10)});
    }
    if (!newChr.Save(folder / "Data" / "NewChrValue.tbl"))
        return Fail(error, "the new-character table");
    return true;
}

// Adds an empty table for each file start-up looks for that is not there yet. Existing files are
// left alone, so it belongs after the functions that write filled tables.
bool WriteMissingStartUpTables(const DemoContext& ctx, std::string* error)
{
    // Serves only to walk the tables' types and file names; no data is read into it here.
    GameTables probe;
    bool ok = true;
    // Both languages are walked because file names can depend on the language. A file that both
    // share is written in the first round and found in the second.
    for (const int langId : {platform::LangIdEnglishUS, platform::LangIdChineseTraditional}) {
        ForEachGameTable(probe, langId, [&](auto& table, const std::string& file) {
            using Record = typename std::decay_t<decltype(table)>::Record;
            // The walk gives the file name with backslashes, which TablePath turns into a path
            // below the demo's folder.
            const fs::path path = TablePath(ctx.folder, file);
            std::error_code ec;
            // The callback returns nothing, so it cannot end the walk: after a failure the
            // remaining calls return at once, which also keeps the first error message. With the
            // error code, exists reports trouble as false and does not throw.
            if (!ok || fs::exists(path, ec))
                return;
            // A writer without rows still has the record's column types, so the saved table is
            // empty but has the right columns.
            if (!fixtures::TableWriter(CodesOf<Record>()).Save(path))
                ok = Fail(error, file);
        });
    }
    return ok;
}

} // namespace demo
