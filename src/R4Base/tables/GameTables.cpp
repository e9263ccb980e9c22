#include "R4Base/tables/GameTables.h"

#include "platform/base/CodePage.h"

#include <fmt/format.h>

namespace {

GameTables& OwnTables()
{
    static GameTables tables;
    return tables;
}

GameTables* Current = nullptr;

// The tables in start-up order, each with the file it comes from.
template <typename Visit>
void ForEachTable(GameTables& t, int langId, Visit&& visit)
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
        visit(t.ItemExt[i], fmt::format("Data\\Item_Ext_{}", i) + suffix);
    visit(t.NpcLooks, std::string("Data\\NPC_Looks.tbl"));
    visit(t.Skills, "Data\\skill_magic_main" + suffix);
    visit(t.Effects, std::string("Data\\fx.tbl"));
}

} // namespace

GameTables& Tables()
{
    return Current ? *Current : OwnTables();
}

GameTables* SetGameTables(GameTables* tables)
{
    GameTables* previous = Current ? Current : &OwnTables();
    Current = tables;
    return previous;
}

const char* TableSuffix(int langId)
{
    return langId == platform::LangIdChineseTraditional ? "_TW.tbl" : "_us.tbl";
}

std::vector<std::string> GameTableFiles(int langId)
{
    std::vector<std::string> files;
    GameTables probe;
    ForEachTable(probe, langId, [&](auto&, const std::string& file) { files.push_back(file); });
    return files;
}

void LoadGameTables(GameTables& tables, int langId)
{
    ForEachTable(tables, langId, [](auto& table, const std::string& file) { table.LoadFromFile(file); });
}

void LoadGameTables()
{
    LoadGameTables(Tables(), platform::UserDefaultLangId());
}
