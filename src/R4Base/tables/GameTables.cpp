/*
 * Keeps the pointer to the current table set, falls back to a set built on first use, and sends
 * both listing and loading through ForEachGameTable so that their file order agrees.
 */
#include "R4Base/tables/GameTables.h"

#include "platform/base/CodePage.h"

namespace {

GameTables& OwnTables()
{
    static GameTables tables;
    return tables;
}

GameTables* Current = nullptr;

} // namespace

GameTables& Tables()
{
    return Current ? *Current : OwnTables();
}

GameTables* SetGameTables(GameTables* tables)
{
    // A null Current is reported as the program's own set, so the result is never null and can be
    // passed back later to restore the previous state.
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
    // Needed only to walk the table list; nothing is loaded into it.
    GameTables probe;
    ForEachGameTable(probe, langId, [&](auto&, const std::string& file) { files.push_back(file); });
    return files;
}

void LoadGameTables(GameTables& tables, int langId)
{
    ForEachGameTable(tables, langId, [](auto& table, const std::string& file) { table.LoadFromFile(file); });
}

void LoadGameTables()
{
    LoadGameTables(Tables(), platform::UserDefaultLangId());
}
