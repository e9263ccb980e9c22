#pragma once
// The codes every icon window shares: which window an entry lies in, which slot area inside it, and the
// area type that marks a slot's area control in a layout file.
#include <cstdint>

// The window kind of an icon window (kept by the window and in an entry's position).
enum UIWndKind : std::uint8_t {
    WndKindInventory = 0,
    WndKindNpcShop = 1,
    WndKindLoot = 2,
    WndKindPerTrade = 3,
    WndKindSkillTree = 4,
    WndKindHotKey = 5,
    WndKindWareHouse = 7,
    WndKindNone = 8, // not set yet
};

// The slot area of an entry inside its window.
enum UIIconArea : std::uint8_t {
    IconAreaEquipment = 0,  // inventory equipment, slots 0..13
    IconAreaBag = 1,        // inventory bag, slots 0..27
    IconAreaStore = 2,      // the current page of the NPC shop or the warehouse, slots 0..23
    IconAreaTradeOffer = 3, // own offers of a player trade, slots 0..11
    IconAreaLoot = 5,       // loot, slots 0..5
    IconAreaStorePane = 8,  // the bag pane of the NPC shop or the warehouse, slots 0..27
    IconAreaTradePane = 9,  // the bag pane of a player trade, slots 0..27
    IconAreaNone = 13,      // what look-ups answer for an entry in no area; never stored
};

// The area type of the area controls (UI type 9) that mark slots in a window's layout: a window finds
// slot i of a kind as the area of that type whose identifier is the decimal text of i.
enum UIAreaType : std::int32_t {
    AreaTypeNone = 0,
    AreaTypeEquipment = 1,
    AreaTypeBag = 2,
    AreaTypeStore = 3,      // NPC shop and warehouse page slot
    AreaTypeTradeOffer = 4, // own offer slot of a player trade
    AreaTypeLoot = 6,
    AreaTypeSkillTree = 7,
    AreaTypeHotKey = 8,
    AreaTypeStorePane = 11, // bag pane of the NPC shop or the warehouse
    AreaTypeTradePane = 12, // bag pane of a player trade
};
