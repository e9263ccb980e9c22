#pragma once
// Entry handling of the windows that exchange items with the server or another player (NPC shop,
// warehouse, loot, player trade): a new icon for an entry, an entry put onto a slot area, a new entry made
// from another one, and the inventory's bag lent to a window's pane and given back with the icons placed.
#include "R4Base/ui/UITypes.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"
#include "client/items/BagLoan.h"

#include <array>
#include <cstdint>
#include <string>

class CR4UIWndBase;

// A new icon for the entry under the window: its icon file, texture coordinates (0, 0)-(0.703125,
// 0.703125), UI type 11, style 0x110, visible. An icon the entry had is deleted first.
void CreateEntryIcon(ItemSlot& entry, CR4UIWndBase* window);
// The entry's icon (and its hit rectangle) onto the window's area of that type and index; nothing without
// the icon or the area.
void PlaceOnArea(CR4UIWndBase& window, const ItemSlot* entry, UIAreaType areaType, int index);
// A new entry with the icon file and rows of source and the count, durability = the basic durability plus
// the extension's bonus (as a fresh item has), with a visible icon on the window's area.
ItemSlot* NewEntryLike(const ItemSlot& source, std::int32_t count, CR4UIWndBase& window, UIAreaType areaType, int index);
// The durability of a fresh item of these rows.
std::int32_t FreshDurability(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext);

// The inventory's 28 bag entries into the window's pane (what the pane still held is freed first), their
// icons re-parented to the window and placed on its pane areas; and back to where the bag is without the
// pane (the inventory's bag, or another window holding it) with the icons placed there (BagLoan). Nothing
// happens without the inventory.
void LendBag(std::array<ItemSlot*, 28>& pane, CR4UIWndBase& window, UIAreaType paneArea);
void ReturnBag(std::array<ItemSlot*, 28>& pane);
// Where the bag's entries are now (no slots without the inventory).
BagLoan::Place BagNow();

// The first slot holding an entry of the same item (basic and extension id), the first empty slot; -1 none.
template <std::size_t N>
int FindSameItem(const std::array<ItemSlot*, N>& slots, const ItemSlot& like)
{
    for (std::size_t i = 0; i < N; ++i)
        if (slots[i] && slots[i]->basic == like.basic && slots[i]->ext == like.ext)
            return int(i);
    return -1;
}
template <std::size_t N>
int FindEmpty(const std::array<ItemSlot*, N>& slots)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!slots[i])
            return int(i);
    return -1;
}

// The player's weight would pass its limit with that much more (64-bit, so large counts cannot wrap).
bool OverWeightLimit(std::int64_t extraWeight);
// The own player's gold (0 without one).
std::int32_t OwnGold();
// A system line in the item windows' refusal colour and in their information colour.
void ItemRefusal(int textNumber);
constexpr std::uint32_t kItemInfoColor = 0xFF9B9BFF, kItemRefusalColor = 0xFFFF3B3B;

class CR4UIIcon;
class CR4UIString;
class CUIImageTooltipDlg;

// What an icon window of these draws each frame: its children back to front without the dragged icon and
// the count strings, then the count strings over the icons (ShowCountString), then the dragged icon over
// everything; the tooltip (hidden first) shows the entry of the last highlighted icon seen while the
// window is in state 0.
struct IconWindowFrame {
    CR4UIWndBase& window;
    CUIImageTooltipDlg* tooltip;
    CR4UIIcon* dragged; // null while nothing is dragged
};
// Draws the children as described; returns the highlighted icon (null none).
CR4UIIcon* RenderIconChildren(const IconWindowFrame& frame);
// A count string (a string child whose ID is a number) is shown with the entry's count and drawn when the
// entry is countable, its icon visible and it is not dragged; hidden otherwise.
bool IsCountString(const CR4UIBase* child);
void ShowCountString(CR4UIString* text, const ItemSlot* entry, const ItemSlot* dragged);

class PacketWriter;
// Sends a built request on the game connection.
void SendRequest(const PacketWriter& request);
// The layout file of the own nation's UIs-table row, by its index counted from 0; empty without the row.
std::string NationLayout(int index);
// The layout indexes of the item windows' parts.
constexpr int kItemTooltipLayout = 27, kTradeWindowLayout = 28, kTradeGoldLayout = 29, kOkCancelLayout = 98;

// An entry moved inside a window's pane: the dragged icon onto the target area, an entry already there
// swapped onto the source area and recorded as the pending move's swapped entry.
void SwapInPane(CR4UIWndBase& window, std::array<ItemSlot*, 28>& pane, int from, int to, UIWndKind kind,
                UIAreaType paneArea);

// What the NPC shop and the warehouse share: the shown page of their store (24 slots) and the pane, as the
// drag sees them (area IconAreaStore for the page, IconAreaStorePane for the pane).
struct StoreSlots {
    UIWndKind kind;
    ItemSlot* const* page; // the shown page's 24 slots
    std::array<ItemSlot*, 28>& pane;
};
// The entry SelectedIconInfo names, while its slot still holds it; null otherwise.
ItemSlot* DraggedStoreEntry(const StoreSlots& slots);
// The dragged entry's icon back on its slot's area (nothing once an accepted move put the entry elsewhere).
void RestoreStoreIcon(CR4UIWndBase& window, const StoreSlots& slots);
// A grab of an icon of the page or the pane: SelectedIconInfo filled, the icon on the drag rectangle (store
// area 0 centred on the cursor), its sound played. False (state 0) for an icon of neither.
bool StartStoreDrag(CR4UIWndBase& window, const StoreSlots& slots, CR4UIBase* sender, const UIPoint& cursor);
// The mouse of a store window: nothing while hidden; while a request waits, only the plain element's
// handling; otherwise the entry dragged from the window follows the cursor (store area 0 centred on it),
// and a visible modal child (null: none) takes the mouse before the window's own handling.
std::uint32_t StoreMouse(CR4UIWndBase& window, const StoreSlots& slots, CR4UIBase* modal, std::uint32_t flags,
                         const UIPoint& current, const UIPoint& previous);
// The slot under a point: one of the shown page's (IconAreaStore) before one of the pane's
// (IconAreaStorePane); IconAreaNone and -1 over neither.
struct StoreTarget {
    std::uint8_t area = IconAreaNone;
    int slot = -1;
};
StoreTarget StoreTargetAt(CR4UIWndBase& window, const UIPoint& point);
// Escape presses "btn_close", Page Up "btn_page_up", Page Down "btn_page_down"; false for other keys. The
// wheel: down presses "btn_page_down", up "btn_page_up".
bool StorePageKey(CR4UIBase& window, int key);
void StorePageWheel(CR4UIBase& window, int delta);
