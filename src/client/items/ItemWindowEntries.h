#pragma once
// Entry handling the item windows share: an icon made for an entry, the bag lent to a pane and given back,
// and a slot set from an item number, count and durability as the item packets give them. Entries are
// freed with FreeEntry (client/entries/ItemSlot.h).
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Style of an item icon made for an entry.
constexpr std::uint32_t kEntryIconStyle = 0x110;

// A new icon under parent for an entry without one: its icon file, texture coordinates (0, 0)-(0.703125,
// 0.703125), UI type 11, style 0x110 plus extraStyle, visible. Returns the icon (the entry's old one when it
// had one).
CR4UIIcon* MakeEntryIcon(ItemSlot& entry, CR4UIBase* parent, std::uint32_t extraStyle = 0);

// The inventory's bag entries move into a window's pane (what the pane still held is freed first), and
// back into the bag; their icons go with them. An entry whose bag slot was filled meanwhile (an item the
// server put into the bag while the pane held it) goes to the first empty bag slot, and is freed, with a
// log line, when the bag has none.
using BagSlots = std::array<ItemSlot*, 28>;
void TakeBag(BagSlots& bag, BagSlots& pane, CR4UIBase* paneWindow);
void GiveBagBack(BagSlots& pane, BagSlots& bag, CR4UIBase* bagWindow);

// Count 0 (or an item without table rows) empties the slot; the same item keeps its entry with the new
// count and durability; another item replaces the entry.
void SetEntry(ItemSlot*& slot, std::int32_t count, std::uint32_t itemId, std::int32_t durability);
