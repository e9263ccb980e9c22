/*
 * Builds an item's icon file name on the first request for its id and answers later requests from
 * the map.
 */
#include "client/items/ItemIconCache.h"

#include "client/base/CGameBase.h"
#include "client/entries/ItemSlot.h"

const std::string& ItemIconCache::Get(std::uint32_t itemId)
{
    auto it = m_Icons.find(itemId);
    if (it != m_Icons.end())
        return it->second;
    std::string icon;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (FindItemRows(itemId, basic, ext)) {
        std::uint8_t part = 0, plug = 0;
        CGameBase::BuildItemFileNames(basic, ext, nullptr, &icon, part, plug, -1);
    }
    // An id without table rows is stored with an empty name too, so its rows are not searched for
    // again.
    return m_Icons.emplace(itemId, std::move(icon)).first->second;
}
