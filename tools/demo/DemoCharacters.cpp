#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoAreas.h"

#include "R4Base/camera/CR4Light.h"
#include "R4Base/tables/GameTableRecords.h"
#include "tools/fixtures/CameraWriter.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/ShapeWriter.h"
#include "tools/fixtures/TableWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <vector>

namespace demo {

namespace fs = std::filesystem;
using fixtures::HumanoidLook;
using fixtures::HumanoidWeapon;
using namespace fixtures::humanoid;

namespace {

struct RaceLook {
    int race;
    HumanoidLook look;
};

HumanoidLook Look(float height, float bulk, std::uint32_t skin, std::uint32_t upper, std::uint32_t lower,
                  std::uint32_t hair, std::uint32_t trim)
{
    HumanoidLook l;
    l.height = height;
    l.bulk = bulk;
    l.skin = skin;
    l.upper = upper;
    l.lower = lower;
    l.hair = hair;
    l.trim = trim;
    return l;
}

// Rodav races 1..4, Ze Dorad races 11..13.
const std::vector<RaceLook>& Races()
{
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

const HumanoidLook& LookOf(int race)
{
    for (const RaceLook& r : Races())
        if (r.race == race)
            return r.look;
    return Races().front().look;
}

// What the selection scene loads for each race and class: skeleton and animation table by race, the
// weapons by class.
struct SelectionFile {
    const char* file;
    int race;
};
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

bool WriteLooks(const fs::path& folder, const std::map<int, fixtures::HumanoidFiles>& files)
{
    fixtures::TableWriter looks(fixtures::CodesOf<__TABLE_PLAYER_LOOKS>());
    for (const auto& [race, f] : files) {
        std::vector<fixtures::TableCell> row = {std::int64_t(race), fmt::format("race {}", race), f.joint, f.anim};
        for (const std::string& part : f.parts)
            row.emplace_back(part);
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

// The scene's three lights: a warm key light from the front above, a cool fill from the side, a rim
// light from behind. Each nation's scene has its own files; the second nation's is a little cooler.
bool WriteSceneLights(const fs::path& folder)
{
    bool ok = true;
    for (const char* nation : {"ka", "el"}) {
        const bool cool = std::string(nation) == "el";
        for (int i = 0; i < 3; ++i) {
            __LightRecord r{};
            r.Light.type = wf::gfx::LightType::Directional;
            const wf::gfx::Vec3F dirs[3] = {{0.3f, -0.6f, -0.75f}, {-0.8f, -0.3f, -0.2f}, {0.0f, -0.4f, 0.9f}};
            const wf::gfx::ColorF key = cool ? wf::gfx::ColorF{0.85f, 0.9f, 1.0f, 1} : wf::gfx::ColorF{1.0f, 0.92f, 0.8f, 1};
            const wf::gfx::ColorF colours[3] = {key, {0.35f, 0.4f, 0.55f, 1}, {0.5f, 0.45f, 0.4f, 1}};
            r.Light.direction = dirs[i];
            r.Light.diffuse = colours[i];
            r.Light.ambient = i == 0 ? wf::gfx::ColorF{0.3f, 0.3f, 0.32f, 1} : wf::gfx::ColorF{0, 0, 0, 1};
            r.Light.range = 1000;
            r.bOn = 1;
            r.nNumber = i;
            fixtures::TransformDesc t;
            t.name = fmt::format("{}_light_{}", nation, i);
            fixtures::BinaryWriter w;
            fixtures::WriteLight(w, t, r);
            ok &= fixtures::SaveDataFile(folder, fmt::format("ChrSelect\\{}_light_{}.r4light", nation, i), w);
        }
    }
    return ok;
}

// The chairs the selection's characters stand before, on a stone floor, for each nation's scene (the
// places of the second nation's scene lie a little lower and further back).
bool WriteChairs(const fs::path& folder)
{
    bool ok = true;
    const auto mesh = [&](const std::string& name, const __Vector3& lo, const __Vector3& hi) {
        fixtures::BinaryWriter w;
        fixtures::WriteProgressiveMesh(w, fixtures::MakeBoxProgressiveMesh(lo, hi));
        ok &= fixtures::SaveDataFile(folder, name, w);
    };
    mesh("ChrSelect\\floor.r4pmesh", {-7, -0.1f, -5}, {7, 0, 7});
    mesh("ChrSelect\\chair_seat.r4pmesh", {-0.4f, 0, -0.3f}, {0.4f, 0.45f, 0.3f});
    mesh("ChrSelect\\chair_back.r4pmesh", {-0.4f, 0, -0.08f}, {0.4f, 1.5f, 0.08f});
    const auto texture = [&](const std::string& name, std::uint32_t base, std::uint32_t stripe, int every) {
        fixtures::BinaryWriter w;
        w.Bytes(fixtures::WriteTexture(fixtures::MakePatternTexture(base, stripe, every)));
        ok &= fixtures::SaveDataFile(folder, name, w);
    };
    texture("ChrSelect\\floor.dxt", 0xFF606068, 0xFF484850, 8);
    texture("ChrSelect\\chair_ka.dxt", 0xFF6A3A20, 0xFFC09030, 6);
    texture("ChrSelect\\chair_el.dxt", 0xFF303A6A, 0xFFC0C0E0, 6);

    struct Scene {
        const char* nation;
        float floorY, placeZ[3];
        float placeX[3];
        float turn[3];
    } scenes[] = {
        {"ka", -1.16f, {2.72f, 2.1f, 2.1f}, {0, 1.86f, -1.9f}, {0, 0.7330383f, -0.7330383f}},
        {"el", -1.2f, {2.74f, 2.0f, 2.0f}, {0, 1.86f, -1.9f}, {0, 0.7330383f, -0.8028514f}},
    };
    for (const Scene& s : scenes) {
        fixtures::ShapeDesc shape;
        shape.transform.name = fmt::format("{}_chairs", s.nation);
        const std::string wood = fmt::format("ChrSelect\\chair_{}.dxt", s.nation);
        fixtures::ShapePartDesc floor;
        floor.pivot = {0, s.floorY, 0};
        floor.mesh = "ChrSelect\\floor.r4pmesh";
        floor.textures = {"ChrSelect\\floor.dxt"};
        shape.parts.push_back(floor);
        for (int i = 0; i < 3; ++i) {
            // Each chair stands behind its place, turned as the place is.
            const float back = 0.6f;
            const __Vector3 at{s.placeX[i] - back * std::sin(s.turn[i]), s.floorY, s.placeZ[i] - back * std::cos(s.turn[i])};
            fixtures::ShapePartDesc seat;
            seat.pivot = at;
            seat.mesh = "ChrSelect\\chair_seat.r4pmesh";
            seat.textures = {wood};
            fixtures::ShapePartDesc rest = seat;
            rest.pivot = at - __Vector3{0.3f * std::sin(s.turn[i]), 0, 0.3f * std::cos(s.turn[i])};
            rest.mesh = "ChrSelect\\chair_back.r4pmesh";
            shape.parts.push_back(seat);
            shape.parts.push_back(rest);
        }
        fixtures::BinaryWriter w;
        fixtures::WriteShape(w, shape);
        ok &= fixtures::SaveDataFile(folder, fmt::format("ChrSelect\\{}_chairs.r4shape", s.nation), w);
    }
    return ok;
}

} // namespace

bool WriteDemoCharacters(const fs::path& folder, std::string* error)
{
    std::map<int, fixtures::HumanoidFiles> files;
    for (const RaceLook& r : Races())
        if (!fixtures::WriteHumanoid(folder, "Chr", fmt::format("upc_r{:02}", r.race), r.look, &files[r.race]))
            return Fail(error, fmt::format("the characters of race {}", r.race));
    if (!WriteLooks(folder, files))
        return Fail(error, "the default looks table");

    for (const SelectionFile& s : kSelectionJoints) {
        fixtures::BinaryWriter w;
        fixtures::WriteJoint(w, fixtures::MakeHumanoidSkeleton(LookOf(s.race)));
        if (!fixtures::SaveDataFile(folder, s.file, w))
            return Fail(error, s.file);
    }
    fixtures::BinaryWriter select;
    fixtures::WriteAnimTable(select, fixtures::MakeSelectionAnimations());
    for (const char* anim : kSelectionAnims)
        if (!fixtures::SaveDataFile(folder, anim, select))
            return Fail(error, anim);
    for (const SelectionWeapon& w : kSelectionWeapons)
        if (!fixtures::WriteHumanoidWeapon(folder, w.file, w.kind, {}))
            return Fail(error, w.file);
    if (!WriteSceneLights(folder))
        return Fail(error, "the selection scene's lights");
    if (!WriteChairs(folder))
        return Fail(error, "the selection scene's chairs");
    return true;
}

} // namespace demo
