#pragma once
// In-memory item tables for the item windows' tests, put in place as the game's tables for the object's
// life: a basic row for every equip kind, the count kinds 0, 1, 3 and 4, an item counted in its
// durability (kind 255), an upgrade material and an item that casts an item skill; extension rows of
// table 0 for plain, upgraded (+7 .. +10, grade 5), magic and unique items; a skill table with the item
// skill; the texts the item windows show, each reading "T<n>" and one " {}" per argument, so a shown text
// names its number and its arguments. Tests change rows through Basic() / Ext() and Reload().
// Header-only so that only the suites that use it link the fixture writer.
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/entries/ItemSlot.h"
#include "tests/support/ArgumentTexts.h"
#include "tools/fixtures/TableRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace item_rows {

// Basic ids: the item of equip kind k is kEquipKind + k x 1000 (item class 1: the class-1 sound).
constexpr std::uint32_t kEquipKind = 110000000;
constexpr std::uint32_t EquipKindItem(int kind) { return kEquipKind + std::uint32_t(kind) * 1000; }
constexpr std::uint32_t kArrows = 391010000;   // count kind 1
constexpr std::uint32_t kPotions = 389010000;  // count kind 3, used item (equip kind 17)
constexpr std::uint32_t kRelic = 389020000;    // count kind 4, single
constexpr std::uint32_t kCharges = 389030000;  // item kind 255: the amount is the durability
constexpr std::uint32_t kMaterial = 379010000; // upgrade material
constexpr std::uint32_t kScroll = 379020000;   // casts the item skill kItemSkill
constexpr std::uint32_t kGoldItem = 900000000; // the gold pseudo-item (named as text 4533)
constexpr std::uint32_t kItemSkill = 490011;
// Extension ids of table 0.
constexpr std::uint32_t kPlain = 0, kPlus7 = 7, kPlus8 = 8, kPlus9 = 9, kPlus10 = 20, kMagic = 101, kUnique = 401;

// A text for each number the item windows show, with its count of arguments.
inline const std::vector<std::pair<int, int>>& ItemTextArgs()
{
    static const std::vector<std::pair<int, int>> texts = {
        {3018, 0}, {3019, 0}, {3020, 0}, {3021, 0}, {3022, 0}, {3023, 0}, {3024, 0}, {3025, 0}, {3026, 0},
        {3028, 0}, {3301, 0}, {3302, 0}, {3801, 0}, {4502, 0}, {4503, 0}, {4504, 0}, {4505, 0}, {4506, 0},
        {4507, 1}, {4508, 1}, {4509, 1}, {4510, 1}, {4511, 1}, {4512, 1}, {4513, 1}, {4514, 1}, {4515, 1},
        {4517, 1}, {4518, 1}, {4519, 1}, {4520, 1}, {4521, 1}, {4522, 1}, {4523, 1}, {4524, 1}, {4525, 1},
        {4526, 1}, {4527, 1}, {4528, 1}, {4529, 1}, {4530, 1}, {4531, 1}, {4532, 1}, {4533, 0}, {4534, 1}, {4536, 1},
        {4537, 2}, {4538, 2}, {4540, 2}, {4541, 1}, {4542, 1}, {4543, 2}, {4544, 2}, {4545, 1}, {4546, 1},
        {4547, 1}, {4548, 1}, {4549, 1}, {4550, 1}, {4551, 1}, {4552, 1}, {4553, 1}, {4554, 0}, {4561, 0},
        {4562, 0}, {4563, 0}, {4564, 0}, {4802, 1}, {6068, 1}, {6082, 1}, {6084, 0}, {6085, 0}, {7613, 1},
    };
    static const std::vector<std::pair<int, int>> all = [] {
        std::vector<std::pair<int, int>> v = texts;
        // class groups and classes, item kinds, races: names without arguments
        for (const auto& [first, last] : {std::pair{1304, 1315}, {1401, 1421}, {2501, 2530}, {3602, 3608}})
            for (int n = first; n <= last; ++n)
                v.emplace_back(n, 0);
        return v;
    }();
    return all;
}

class ItemTables {
public:
    ItemTables()
    {
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) {
            __TABLE_ITEM_BASIC b = Row(EquipKindItem(kind), "equip" + std::to_string(kind));
            TableCol::ItemSlot(b) = std::uint8_t(kind);
            TableCol::ItemKind(b) = kind <= 1 ? 11 : kind == 2 ? 60 : kind == 3 ? 22 : kind == 4 ? 71 : 210;
            TableCol::ItemMaxDurability(b) = 100;
            TableCol::ItemPrice(b) = 10000;
            m_basics.push_back(b);
        }
        __TABLE_ITEM_BASIC arrows = Row(kArrows, "arrows");
        TableCol::ItemCountKind(arrows) = 1;
        TableCol::ItemMaxDurability(arrows) = 1;
        TableCol::ItemPrice(arrows) = 3;
        __TABLE_ITEM_BASIC potions = Row(kPotions, "potions");
        TableCol::ItemCountKind(potions) = 3;
        TableCol::ItemSlot(potions) = 17;
        TableCol::ItemMaxDurability(potions) = 1;
        __TABLE_ITEM_BASIC relic = Row(kRelic, "relic");
        TableCol::ItemCountKind(relic) = 4;
        TableCol::ItemSlot(relic) = 20;
        __TABLE_ITEM_BASIC charges = Row(kCharges, "charges");
        TableCol::ItemKind(charges) = 255;
        TableCol::ItemSlot(charges) = 20;
        __TABLE_ITEM_BASIC material = Row(kMaterial, "material");
        TableCol::ItemUpgradeMaterial(material) = 255;
        TableCol::ItemSlot(material) = 20;
        __TABLE_ITEM_BASIC scroll = Row(kScroll, "scroll");
        TableCol::ItemUseSkill(scroll) = std::int32_t(kItemSkill);
        TableCol::ItemSlot(scroll) = 17;
        TableCol::ItemCountKind(scroll) = 3;
        __TABLE_ITEM_BASIC gold = Row(kGoldItem, "T4533");
        m_basics.insert(m_basics.end(), {arrows, potions, relic, charges, material, scroll, gold});

        for (std::uint32_t id : {kPlain, kPlus7, kPlus8, kPlus9, kPlus10}) {
            __TABLE_ITEM_EXT e;
            e.dwID = id;
            e.szCol1 = "ext" + std::to_string(id);
            TableCol::ExtPriceFactor(e) = 1;
            TableCol::ExtGrade(e) = id == kPlain ? 0 : 5;
            m_exts.push_back(e);
        }
        __TABLE_ITEM_EXT magic;
        magic.dwID = kMagic;
        TableCol::ExtGrade(magic) = 1;
        TableCol::ExtPriceFactor(magic) = 2;
        __TABLE_ITEM_EXT unique;
        unique.dwID = kUnique;
        unique.szCol1 = "the unique one";
        TableCol::ExtGrade(unique) = 4;
        TableCol::ExtPriceFactor(unique) = 3;
        m_exts.insert(m_exts.end(), {magic, unique});

        __TABLE_UPC_SKILL skill;
        skill.dwID = kItemSkill;
        skill.szCol2 = "item skill";
        m_skills.push_back(skill);

        m_texts = NumberedTexts(ItemTextArgs());
        Reload();
        m_previous = SetGameTables(&m_tables);
    }
    ~ItemTables() { SetGameTables(m_previous); }
    ItemTables(const ItemTables&) = delete;
    ItemTables& operator=(const ItemTables&) = delete;

    // A plain basic row of extension table 0 (single item, no equip kind that fits a slot).
    static __TABLE_ITEM_BASIC Row(std::uint32_t id, const std::string& name)
    {
        __TABLE_ITEM_BASIC b;
        b.dwID = id;
        b.byExtIndex = 0;
        TableCol::ItemName(b) = name;
        TableCol::ItemSlot(b) = 20;
        return b;
    }

    // The stored row of a basic id or extension id, to change before Reload (which the rows then take).
    __TABLE_ITEM_BASIC& Basic(std::uint32_t id)
    {
        for (auto& b : m_basics)
            if (b.dwID == id)
                return b;
        m_basics.push_back(Row(id, "item" + std::to_string(id / 1000)));
        return m_basics.back();
    }
    __TABLE_ITEM_EXT& Ext(std::uint32_t id)
    {
        for (auto& e : m_exts)
            if (e.dwID == id)
                return e;
        m_exts.emplace_back().dwID = id;
        TableCol::ExtPriceFactor(m_exts.back()) = 1;
        return m_exts.back();
    }
    std::vector<__TABLE_TEXTS>& Texts() { return m_texts; }
    // Loads the rows into the tables (row pointers taken before are then stale).
    void Reload()
    {
        EXPECT_TRUE(fixtures::LoadRows(m_tables.ItemBasic, m_basics));
        EXPECT_TRUE(fixtures::LoadRows(m_tables.ItemExt[0], m_exts));
        EXPECT_TRUE(fixtures::LoadRows(m_tables.Skills, m_skills));
        EXPECT_TRUE(fixtures::LoadRows(m_tables.Texts, m_texts));
    }
    GameTables& Tables() { return m_tables; }

    // A new entry without an icon for a full item id (basic id + extension id); the caller owns it.
    ItemSlot* Entry(std::uint32_t itemId, int count = 1, int durability = 100)
    {
        auto* e = new ItemSlot;
        FindItemRows(itemId, e->basic, e->ext);
        e->count = count;
        e->durability = durability;
        return e;
    }

private:
    GameTables m_tables;
    GameTables* m_previous = nullptr;
    std::vector<__TABLE_ITEM_BASIC> m_basics;
    std::vector<__TABLE_ITEM_EXT> m_exts;
    std::vector<__TABLE_UPC_SKILL> m_skills;
    std::vector<__TABLE_TEXTS> m_texts;
};

} // namespace item_rows
