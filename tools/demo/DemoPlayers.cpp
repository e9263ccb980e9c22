#include "tools/demo/DemoPlayers.h"

#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoCharacters.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"
#include "tools/fixtures/CharacterWriter.h"
#include "tools/fixtures/HumanoidTextures.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/TableRecords.h"
#include "tools/fixtures/TextureWriter.h"

#include <fmt/format.h>

#include <cstring>
#include <vector>

namespace demo {

namespace fs = std::filesystem;
using namespace fixtures::humanoid;

namespace {

const int kRaces[] = {1, 2, 3, 4, 11, 12, 13};

struct ItemDesc {
    const char* name;
    std::int32_t number;
    std::uint8_t slot, kind, covers;
    std::int32_t model;
    std::int16_t length;
};
// Model numbers: plugs 1000.., body parts 100000.. (the race is added to their second group).
const ItemDesc kItems[] = {
    {"Short Sword", kDemoSword, 0, 21, 0, 1000, DemoItemReach(kDemoSword)},
    {"Round Shield", kDemoShield, 2, 60, 0, 2000, 0},
    {"Hunting Bow", kDemoBow, 4, 71, 0, 3000, 0},
    {"Long Coat", kDemoLongCoat, 5, 210, 1, 100000, 0},
    {"Trousers", kDemoTrousers, 6, 220, 0, 200000, 0},
    {"Boots", kDemoBoots, 9, 230, 0, 300000, 0},
};

// Slot kind of the potion and the gold: the kind whose icon the game names by the basic number alone.
constexpr std::uint8_t kSlotNoModel = 16;
constexpr std::uint8_t kCountableUpTo9999 = 1;

__TABLE_ITEM_BASIC NoModelRow(std::int32_t number, const char* name, bool countable)
{
    __TABLE_ITEM_BASIC r;
    r.dwID = std::uint32_t(number);
    r.szCol2 = name;
    r.iIconNumber = number / 1000;
    TableCol::ItemSlot(r) = kSlotNoModel;
    TableCol::ItemCountKind(r) = countable ? kCountableUpTo9999 : 0;
    // Nothing here wears out: a maximum durability of 1 keeps the durability lines off its tooltip.
    TableCol::ItemMaxDurability(r) = DemoItemMaxDurability(std::uint32_t(number));
    return r;
}

__TABLE_ITEM_BASIC BasicRow(const ItemDesc& s)
{
    __TABLE_ITEM_BASIC r;
    r.dwID = std::uint32_t(s.number);
    r.byExtIndex = 0;
    r.szCol2 = s.name;
    r.iModelNumber = s.model;
    r.iIconNumber = s.number / 1000; // the icon WriteItemArt draws for it
    TableCol::ItemSlot(r) = s.slot;
    TableCol::ItemKind(r) = s.kind;
    TableCol::ItemCovers(r) = s.covers;
    TableCol::ItemLength(r) = s.length;
    TableCol::ItemAttackDelay(r) = DemoItemSwing(std::uint32_t(s.number));
    TableCol::ItemMaxDurability(r) = DemoItemMaxDurability(std::uint32_t(s.number));
    TableCol::ItemPrice(r) = DemoItemPrice(std::uint32_t(s.number));
    return r;
}

std::string ModelFile(const ItemDesc& s, int race)
{
    const __TABLE_ITEM_BASIC row = BasicRow(s);
    std::string file;
    std::uint8_t part = 255, plug = 255;
    CGameBase::BuildItemFileNames(&row, nullptr, &file, nullptr, part, plug, race);
    return file;
}

// One skin of both meshes: the second's vertices after the first's.
fixtures::SkinLodDesc Merge(fixtures::SkinLodDesc a, const fixtures::SkinLodDesc& b)
{
    const auto base = std::uint16_t(a.mesh.vertices.size());
    const auto uvBase = std::uint16_t(a.mesh.uvs.size());
    a.mesh.vertices.insert(a.mesh.vertices.end(), b.mesh.vertices.begin(), b.mesh.vertices.end());
    for (std::uint16_t f : b.mesh.faces)
        a.mesh.faces.push_back(std::uint16_t(f + base));
    a.mesh.uvs.insert(a.mesh.uvs.end(), b.mesh.uvs.begin(), b.mesh.uvs.end());
    for (std::uint16_t f : b.mesh.uvFaces)
        a.mesh.uvFaces.push_back(std::uint16_t(f + uvBase));
    a.skin.insert(a.skin.end(), b.skin.begin(), b.skin.end());
    return a;
}

// A worn item of a race: its own skins (one or two of the body's meshes) and a cloth texture.
bool WriteWornPart(const fs::path& folder, int race, const std::string& file, std::uint32_t colour, std::uint32_t stripe,
                   std::initializer_list<Part> meshes)
{
    std::array<fixtures::SkinLodDesc, 4> lods;
    bool first = true;
    for (Part p : meshes) {
        const auto skins = fixtures::MakeHumanoidPartSkins(p, DemoRaceLook(race));
        for (std::size_t l = 0; l < lods.size(); ++l)
            lods[l] = first ? skins[l] : Merge(lods[l], skins[l]);
        first = false;
    }
    const std::string stem = file.substr(0, file.find_last_of('.'));
    fixtures::PartDesc part;
    part.name = stem;
    part.partType = int(*meshes.begin());
    part.texture = stem + ".dxt";
    part.skins = stem + ".r4cskins";
    fixtures::BinaryWriter pw, sw, tw;
    fixtures::WritePart(pw, part);
    fixtures::WritePartSkins(sw, part.name, lods);
    tw.Bytes(fixtures::WriteTexture(fixtures::MakeClothTexture(colour, stripe)));
    return fixtures::SaveDataFile(folder, file, pw) && fixtures::SaveDataFile(folder, part.skins, sw) &&
           fixtures::SaveDataFile(folder, part.texture, tw);
}

// A 32 x 32 texture of specks: the wear laid over a worn item, denser for the harder wear. The game multiplies
// the item's colour by it, so white leaves the cloth as it is and the specks darken it.
bool WriteDust(const fs::path& folder, const std::string& name, int every)
{
    fixtures::TextureDesc t;
    t.name = "dust";
    t.width = t.height = 32;
    t.format = 21;
    std::string pixels(32 * 32 * 4, '\0');
    for (int i = 0; i < 32 * 32; ++i) {
        const std::uint32_t c = (i * 7919) % every == 0 ? 0xFF806C58u : 0xFFFFFFFFu;
        std::memcpy(&pixels[std::size_t(i) * 4], &c, 4);
    }
    t.levels = {pixels};
    fixtures::BinaryWriter w;
    w.Bytes(fixtures::WriteTexture(t));
    return fixtures::SaveDataFile(folder, name, w);
}

} // namespace

bool WriteDemoPlayers(const fs::path& folder, std::string* error)
{
    std::vector<__TABLE_ITEM_BASIC> basics;
    for (const ItemDesc& s : kItems)
        basics.push_back(BasicRow(s));
    basics.push_back(NoModelRow(kDemoPotion, "healing draught", DemoItemCountable(kDemoPotion)));
    TableCol::ItemUseSkill(basics.back()) = kDemoPotionSkill;
    basics.push_back(NoModelRow(kDemoGold, "gold", false));
    for (__TABLE_ITEM_BASIC& r : basics) {
        TableCol::ItemPrice(r) = DemoItemPrice(r.dwID);
        TableCol::ItemSaleRule(r) = kDemoSaleRule;
        if (r.dwID != std::uint32_t(kDemoGold))
            TableCol::ItemTradeGroup(r) = std::uint8_t(kDemoShopList / 1000);
    }
    // The generator's gem and the helper's potion are no shop stock; they go before the gold, the rows in
    // ascending order.
    basics.insert(basics.end() - 1, NoModelRow(kDemoGem, "Chaos gem", true));
    // The upgrade materials, no shop stock either: the mark lets them serve; the shard's kind puts it in the
    // other group than the stone's.
    constexpr std::int32_t kMaterialMark = 255;
    __TABLE_ITEM_BASIC stone = NoModelRow(kDemoBlessingStone, "Blessing stone", true);
    __TABLE_ITEM_BASIC shard = NoModelRow(kDemoSpiritShard, "Spirit shard", false);
    TableCol::ItemUpgradeMaterial(stone) = TableCol::ItemUpgradeMaterial(shard) = kMaterialMark;
    TableCol::ItemKind(shard) = 255;
    TableCol::ItemMaxDurability(shard) = DemoItemMaxDurability(std::uint32_t(kDemoSpiritShard)); // its amount is its durability, which its tooltip shows
    basics.insert(basics.end() - 1, stone);
    basics.insert(basics.end() - 1, shard);
    __TABLE_ITEM_BASIC revival = NoModelRow(kDemoRevivalStone, "Revival stone", true);
    revival.iIconNumber = kDemoGem / 1000;
    basics.insert(basics.end() - 1, revival);
    __TABLE_ITEM_BASIC potion = NoModelRow(kDemoHelperPotion, "red potion", true);
    potion.iIconNumber = kDemoPotion / 1000;
    TableCol::ItemUseSkill(potion) = kDemoHelperPotionSkill;
    basics.insert(basics.end() - 1, potion);
    const fixtures::TableWriter items = fixtures::WriterOf(basics);
    if (!items.Save(folder / "Data" / "Item_Org_us.tbl") || !items.Save(folder / "Data" / "Item_Org_TW.tbl"))
        return Fail(error, "the item table");

    std::vector<__TABLE_ITEM_EXT> exts(4);
    // No extension changes a weapon's swing.
    for (__TABLE_ITEM_EXT& e : exts)
        TableCol::ExtAttackDelayPercent(e) = 100;
    exts[0].dwID = 0;
    exts[0].szCol1 = "plain";
    // The price factors: an item is worth its price times its extension's factor.
    TableCol::ExtPriceFactor(exts[0]) = std::int16_t(DemoExtPriceFactor(0));
    exts[1].dwID = kDemoPlus8;
    exts[1].szCol1 = "+8";
    TableCol::ExtGrade(exts[1]) = 5;
    TableCol::ExtDurabilityBonus(exts[1]) = DemoExtDurabilityBonus(kDemoPlus8);
    TableCol::ExtPriceFactor(exts[1]) = std::int16_t(DemoExtPriceFactor(kDemoPlus8));
    exts[2].dwID = kDemoPlus9;
    exts[2].szCol1 = "+9";
    TableCol::ExtGrade(exts[2]) = 5;
    TableCol::ExtDurabilityBonus(exts[2]) = DemoExtDurabilityBonus(kDemoPlus9);
    TableCol::ExtPriceFactor(exts[2]) = std::int16_t(DemoExtPriceFactor(kDemoPlus9));
    exts[3].dwID = kDemoFire;
    exts[3].szCol1 = "of fire";
    TableCol::ExtGrade(exts[3]) = 1;
    TableCol::ExtAttribute(exts[3], 0) = 80;
    TableCol::ExtPriceFactor(exts[3]) = std::int16_t(DemoExtPriceFactor(kDemoFire));
    const fixtures::TableWriter ext = fixtures::WriterOf(exts);
    if (!ext.Save(folder / "Data" / "Item_Ext_0_us.tbl") || !ext.Save(folder / "Data" / "Item_Ext_0_TW.tbl"))
        return Fail(error, "the item extension table");

    // The held items are the same for every race; worn items are made for each race's body.
    const struct {
        int index;
        fixtures::HumanoidWeapon kind;
    } held[] = {{0, fixtures::HumanoidWeapon::Sword}, {1, fixtures::HumanoidWeapon::Shield}, {2, fixtures::HumanoidWeapon::Bow}};
    for (const auto& h : held)
        if (!fixtures::WriteHumanoidWeapon(folder, ModelFile(kItems[h.index], -1), h.kind, {}))
            return Fail(error, "the held items");
    for (int race : kRaces) {
        const bool ok = WriteWornPart(folder, race, ModelFile(kItems[3], race), 0xFF6A4A2A, 0xFFC0A060, {UPPER_BODY, LOWER_BODY}) &&
                        WriteWornPart(folder, race, ModelFile(kItems[4], race), 0xFF2A3A5A, 0xFF4A5A7A, {LOWER_BODY}) &&
                        WriteWornPart(folder, race, ModelFile(kItems[5], race), 0xFF3A2A1A, 0xFF5A4A3A, {FEET});
        if (!ok)
            return Fail(error, fmt::format("the worn items of race {}", race));

        // The clan cloak of the race, hung from the back as the race's own cloak is.
        fixtures::PlugDesc cloak;
        cloak.name = fmt::format("cloak_{:03}", race);
        cloak.weaponSection = false;
        cloak.joint = BACK;
        cloak.scale = {0.6f, 0.6f, 0.6f};
        cloak.mesh = fmt::format("Chr\\upc_r{:02}_cloak.r4mesh", race);
        cloak.texture = "Item\\Cloak_C_00.dxt";
        fixtures::BinaryWriter w;
        fixtures::WritePlug(w, cloak);
        if (!fixtures::SaveDataFile(folder, fmt::format("Item\\Cloak_{:03}.r4cplug", race), w))
            return Fail(error, "the cloaks");
    }
    // The cloaks' colours and patterns are the mantle shop's (DemoNpcWindows.cpp).
    if (!WriteDust(folder, "Misc\\Dust_Hard.dxt", 3) || !WriteDust(folder, "Misc\\Dust_Soft.dxt", 9))
        return Fail(error, "the wear textures");

    return true;
}

} // namespace demo
