#pragma once
// The game's global data tables, loaded once at start-up and read-only afterwards. Code reaches them
// through Tables(); a test puts its own set in place with SetGameTables.
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"

#include <array>
#include <string>
#include <vector>

struct GameTables {
    static constexpr int ItemExtCount = 24;

    CR4TableBase<__TABLE_TEXTS> Texts;
    CR4TableBase<__TABLE_ZONE> Zones;
    CR4TableBase<__TABLE_UI_RESRC> UIs;
    CR4TableBase<__TABLE_PLAYER_LOOKS> DefaultLooks;
    CR4TableBase<__TABLE_ITEM_BASIC> ItemBasic;
    CR4TableBase<__TABLE_QUEST_MENU> QuestMenus;
    CR4TableBase<__TABLE_QUEST_TALK> QuestTalks;
    CR4TableBase<__TABLE_QUEST_CONTENT> QuestContents;
    CR4TableBase<__TABLE_HELP> Help;
    // Indexed by a basic item's byExtIndex; callers check it is below ItemExtCount.
    std::array<CR4TableBase<__TABLE_ITEM_EXT>, ItemExtCount> ItemExt;
    CR4TableBase<__TABLE_PLAYER_LOOKS> NpcLooks;
    CR4TableBase<__TABLE_UPC_SKILL> Skills;
    CR4TableBase<__TABLE_FX> Effects;
};

// The current set: the program's own unless a test has put another in place.
GameTables& Tables();
// Makes tables the current set (null goes back to the program's own); returns the previous one.
GameTables* SetGameTables(GameTables* tables);

// "_TW.tbl" for language identifier 0x0404 (Traditional Chinese), else "_us.tbl".
const char* TableSuffix(int langId);

// Calls visit(table, file) for every table of t in the start-up loading order, with the file it
// comes from ("Data\\..." with the suffix of langId).
template <typename Visit>
void ForEachGameTable(GameTables& t, int langId, Visit&& visit)
{
    const std::string suffix = TableSuffix(langId);
    visit(t.Texts, "Data\\Texts" + suffix);
    visit(t.Zones, std::string("Data\\Zones.tbl"));
    visit(t.UIs, "Data\\UIs" + suffix);
    visit(t.DefaultLooks, std::string("Data\\UPC_DefaultLooks.tbl"));
    visit(t.ItemBasic, "Data\\Item_Org" + suffix);
    visit(t.QuestMenus, "Data\\Quest_Menu" + suffix);
    visit(t.QuestTalks, "Data\\Quest_Talk" + suffix);
    visit(t.QuestContents, "Data\\Quest_Content" + suffix);
    visit(t.Help, "Data\\Help" + suffix);
    for (int i = 0; i < GameTables::ItemExtCount; ++i)
        visit(t.ItemExt[i], "Data\\Item_Ext_" + std::to_string(i) + suffix);
    visit(t.NpcLooks, std::string("Data\\NPC_Looks.tbl"));
    visit(t.Skills, "Data\\skill_magic_main" + suffix);
    visit(t.Effects, std::string("Data\\fx.tbl"));
}

// The file of every global table in loading order, with the suffix of langId.
std::vector<std::string> GameTableFiles(int langId);

// Loads every global table from Data\ below the working directory in the start-up order. A missing
// or refused file is logged by the loader and leaves that table empty; loading goes on.
void LoadGameTables(GameTables& tables, int langId);
// The same for the current set and the user's language.
void LoadGameTables();
