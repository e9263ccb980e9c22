/*
 * Looks up texts by number in the current tables; GetText relies on get_from_texts leaving its
 * string untouched, hence empty, on a miss.
 */
#include "R4Base/texts/Texts.h"

#include "R4Base/tables/GameTables.h"

bool get_from_texts(std::uint32_t id, std::string& out)
{
    const __TABLE_TEXTS* row = Tables().Texts.Find(id);
    if (!row) {
        WriteLog("get_from_texts({}) failed - resource missing in Texts TBL.", id);
        return false;
    }
    out = row->szText;
    return true;
}

std::string GetText(int id)
{
    std::string text;
    get_from_texts(static_cast<std::uint32_t>(id), text);
    return text;
}
