/*
 * Gives each demo race a body and writes what the game loads for it: the character files, the
 * default looks table that names them, and the selection scene's skeletons, animation tables and
 * weapons. WriteDemoCharacters drives it all: writing the bodies fills a map keyed by race, and
 * WriteLooks then turns that map into table rows, so the bodies must come first. The selection
 * skeletons find their build again through DemoRaceLook. The race list is shared by both passes,
 * and the first write that fails ends the run, with the files before it left on disk.
 */
#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoAreas.h"

#include "R4Base/tables/GameTableRecords.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TableWriter.h"

#include <fmt/format.h>

#include <map>
#include <vector>

namespace demo {

namespace fs = std::filesystem;
using fixtures::HumanoidLook;
using fixtures::HumanoidWeapon;
using namespace fixtures::humanoid;

namespace {

// The race number is also the map key, the looks table's first cell and part of the file name:
// race 1 gives upc_r01, race 11 gives upc_r11. A number used twice would overwrite the first one's
// files.
struct RaceLook {
    int race;
    HumanoidLook look;
};

constexpr auto Look = fixtures::HumanoidLookOf;

// Rodav races 1..4, Ze Dorad races 11..13.
const std::vector<RaceLook>& Races()
{
    // Built on the first call and never changed, so references into it hold until the program
    // exits. The first row doubles as the fallback of DemoRaceLook; putting another row first
    // changes what unknown races look like.
    static const std::vector<RaceLook> races = {
        {1, Look(1.12f, 1.35f, 0xFFB08060, 0xFF8A2A20, 0xFF4A3020, 0xFF201810, 0xFFD0A040)},
        {2, Look(1.0f, 1.0f, 0xFFD8A880, 0xFF2A6A3A, 0xFF3A3028, 0xFF603018, 0xFFC0C0C0)},
        {3, Look(0.96f, 0.9f, 0xFFC89878, 0xFF4A2A8A, 0xFF2A2040, 0xFF909090, 0xFFE0D060)},
        {4, Look(0.92f, 0.85f, 0xFFE0B898, 0xFF9A4A6A, 0xFF4A2A3A, 0xFFA06030, 0xFFF0E0A0)},
        {11, Look(1.08f, 1.3f, 0xFFC09070, 0xFF2A4A8A, 0xFF303848, 0xFF101010, 0xFF80C0E0)},
        {12, Look(1.0f, 1.0f, 0xFFE8C0A0, 0xFF3A5AAA, 0xFF2A3050, 0xFFD0B060, 0xFFE0E0F0)},
        {13, Look(0.93f, 0.85f, 0xFFF0C8A8, 0xFF6A3A9A, 0xFF3A2A50, 0xFFE0C080, 0xFFF0D0F0)},
    };
    return races;
}


// What the selection scene loads for each race and class: skeleton and animation table by race, the
// weapons by class.
struct SelectionFile {
    const char* file;
    int race;
};
// The class shows only in the file name: the four upc_el_rm files all get the same race 12
// skeleton. A race number missing from Races() would not fail here, it would quietly give race 1's
// build.
const SelectionFile kSelectionJoints[] = {
    {"ChrSelect\\upc_ka_at_wa.r4joint", 1},  {"ChrSelect\\upc_ka_tu_rog.r4joint", 2},
    {"ChrSelect\\upc_ka_tu_pri.r4joint", 2}, {"ChrSelect\\upc_ka_wt_ma.r4joint", 3},
    {"ChrSelect\\upc_el_ba_wa.r4joint", 11}, {"ChrSelect\\upc_el_rm_wa.r4joint", 12},
    {"ChrSelect\\upc_el_rm_rog.r4joint", 12}, {"ChrSelect\\upc_el_rm_ma.r4joint", 12},
    {"ChrSelect\\upc_el_rm_pri.r4joint", 12}, {"ChrSelect\\upc_el_rf_wa.r4joint", 13},
    {"ChrSelect\\upc_el_rf_rog.r4joint", 13}, {"ChrSelect\\upc_el_rf_wiz.r4joint", 13},
    {"ChrSelect\\upc_el_rf_pri.r4joint", 13},
};
const char* const kSelectionAnims[] = {"ChrSelect\\upc_ka_at_wa.r4anim", "ChrSelect\\upc_el_ba_wa.r4anim",
                                       "ChrSelect\\upc_el_rm_wa.r4anim", "ChrSelect\\upc_el_rm_rog.r4anim",
                                       "ChrSelect\\upc_el_rf_wa.r4anim"};
struct SelectionWeapon {
    const char* file;
    HumanoidWeapon kind;
};
const SelectionWeapon kSelectionWeapons[] = {
    {"ChrSelect\\wea_ka_great_axe.r4cplug", HumanoidWeapon::Axe},
    {"ChrSelect\\wea_ka_bow.r4cplug", HumanoidWeapon::Bow},
    {"ChrSelect\\wea_ka_quiver.r4cplug", HumanoidWeapon::Quiver},
    {"ChrSelect\\wea_ka_mace.r4cplug", HumanoidWeapon::Mace},
    {"ChrSelect\\wea_ka_staff.r4cplug", HumanoidWeapon::Staff},
    {"ChrSelect\\wea_el_great_sword.r4cplug", HumanoidWeapon::Sword},
    {"ChrSelect\\wea_el_long_sword.r4cplug", HumanoidWeapon::Sword},
    {"ChrSelect\\upc_el_rm_rog_bow.r4cplug", HumanoidWeapon::Bow},
    {"ChrSelect\\wea_el_quiver.r4cplug", HumanoidWeapon::Quiver},
    {"ChrSelect\\upc_el_rm_wiz.r4cplug", HumanoidWeapon::Staff},
    {"ChrSelect\\wea_el_wand.r4cplug", HumanoidWeapon::Wand},
    {"ChrSelect\\wea_el_long_sword_left.r4cplug", HumanoidWeapon::SwordLeft},
    {"ChrSelect\\wea_el_rf_rog_bow.r4cplug", HumanoidWeapon::Bow},
    {"ChrSelect\\upc_el_rf_wiz.r4cplug", HumanoidWeapon::Staff},
};

// Cells are added strictly by position, so their order has to follow the columns of
// __TABLE_PLAYER_LOOKS. The map hands the races over in ascending order.
bool WriteLooks(const fs::path& folder, const std::map<int, fixtures::HumanoidFiles>& files)
{
    fixtures::TableWriter looks(fixtures::CodesOf<__TABLE_PLAYER_LOOKS>());
    for (const auto& [race, f] : files) {
        std::vector<fixtures::TableCell> row = {std::int64_t(race), fmt::format("race {}", race), f.joint, f.anim};
        for (const std::string& part : f.parts)
            row.emplace_back(part);
        // Padding starts at PART_COUNT, not at the number of parts just added, so f.parts must
        // hold exactly PART_COUNT names. Then the row has 4 + 10 + 3 + 4 = 21 cells; one name
        // fewer would shift every cell after it.
        for (int i = PART_COUNT; i < 10; ++i)
            row.emplace_back(std::string());
        // The fourth to sixth texts (no whole-character file, no effect plug), then int 0 and the joints
        // of the right hand, the left hand and the shield.
        for (int i = 0; i < 3; ++i)
            row.emplace_back(std::string());
        row.emplace_back(std::int64_t(0));
        row.emplace_back(std::int64_t(R_HAND));
        row.emplace_back(std::int64_t(L_HAND));
        row.emplace_back(std::int64_t(L_FOREARM));
        looks.Row(row);
    }
    return looks.Save(folder / "Data" / "UPC_DefaultLooks.tbl");
}

} // namespace

const HumanoidLook& DemoRaceLook(int race)
{
    for (const RaceLook& r : Races())
        if (r.race == race)
            return r.look;
    return Races().front().look;
}

bool WriteDemoCharacters(const fs::path& folder, std::string* error)
{
    std::map<int, fixtures::HumanoidFiles> files;
    // files[r.race] creates the entry before WriteHumanoid fills it. A failure returns at once, so
    // WriteLooks never sees a half-filled entry.
    for (const RaceLook& r : Races())
        if (!fixtures::WriteHumanoid(folder, "Chr", fmt::format("upc_r{:02}", r.race), r.look, &files[r.race]))
            return Fail(error, fmt::format("the characters of race {}", r.race));
    if (!WriteLooks(folder, files))
        return Fail(error, "the default looks table");

    for (const SelectionFile& s : kSelectionJoints) {
        fixtures::BinaryWriter w;
        fixtures::WriteJoint(w, fixtures::MakeHumanoidSkeleton(DemoRaceLook(s.race)));
        if (!fixtures::SaveDataFile(folder, s.file, w))
            return Fail(error, s.file);
    }
    // One buffer is filled once and saved under all five names, so the races share the same
    // selection animations.
    fixtures::BinaryWriter select;
    fixtures::WriteAnimTable(select, fixtures::MakeSelectionAnimations());
    for (const char* anim : kSelectionAnims)
        if (!fixtures::SaveDataFile(folder, anim, select))
            return Fail(error, anim);
    for (const SelectionWeapon& w : kSelectionWeapons)
        if (!fixtures::WriteHumanoidWeapon(folder, w.file, w.kind, {}))
            return Fail(error, w.file);
    return true;
}

} // namespace demo
