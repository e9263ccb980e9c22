/*
 * Moves item entries between the bag and a window's pane, and makes or updates single entries. An
 * entry belongs to one slot at a time: each transfer writes the pointer to the new slot, nulls the
 * old one and reparents the icon if there is one. TakeBag and GiveBagBack are the two halves of
 * one loan.
 */
#include "client/items/ItemWindowEntries.h"

#include "R4Base/log/CLogWriter.h"
#include "client/entries/CR4UIIcon.h"

CR4UIIcon* MakeEntryIcon(ItemSlot& entry, CR4UIBase* parent, std::uint32_t extraStyle)
{
    // An existing icon comes back unchanged; parent and extraStyle then have no effect.
    if (entry.icon)
        return entry.icon;
    auto* icon = new CR4UIIcon();
    icon->Init(parent);
    icon->SetTexture(entry.iconFile);
    icon->SetUVRect({0.0f, 0.0f, 0.703125f, 0.703125f});
    icon->SetStyle(kEntryIconStyle | extraStyle);
    icon->SetVisibleQuiet(true);
    entry.icon = icon;
    return icon;
}

void TakeBag(BagSlots& bag, BagSlots& pane, CR4UIBase* paneWindow)
{
    for (std::size_t i = 0; i < pane.size(); ++i) {
        FreeEntry(pane[i]);
        pane[i] = bag[i];
        bag[i] = nullptr;
        if (pane[i] && pane[i]->icon)
            pane[i]->icon->SetParent(paneWindow);
    }
}

void GiveBagBack(BagSlots& pane, BagSlots& bag, CR4UIBase* bagWindow)
{
    const auto give = [&](std::size_t from, std::size_t to) {
        bag[to] = pane[from];
        pane[from] = nullptr;
        if (bag[to]->icon)
            bag[to]->icon->SetParent(bagWindow);
    };
    // Every entry to its own slot first, so that one moved aside never takes the slot of another.
    for (std::size_t i = 0; i < pane.size(); ++i)
        if (pane[i] && !bag[i])
            give(i, i);
    // What is left found its own slot filled. With bag slots 0 and 3 taken, the entry of pane slot
    // 3 goes to slot 1.
    for (std::size_t i = 0; i < pane.size(); ++i) {
        if (!pane[i])
            continue;
        std::size_t to = 0;
        while (to < bag.size() && bag[to])
            ++to;
        if (to < bag.size()) {
            give(i, to);
            continue;
        }
        WriteLog("GiveBagBack - bag full, entry of pane slot {} ({}) dropped", i, pane[i]->ItemID());
        FreeEntry(pane[i]);
    }
}

void SetEntry(ItemSlot*& slot, std::int32_t count, std::uint32_t itemId, std::int32_t durability)
{
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (count <= 0 || !FindItemRows(itemId, basic, ext)) {
        FreeEntry(slot);
        return;
    }
    // The new entry is made only if FreeEntry leaves the slot null; the same item skips this and
    // keeps its entry and icon.
    if (slot && slot->ItemID() != itemId)
        FreeEntry(slot);
    if (!slot) {
        slot = new ItemSlot;
        slot->basic = basic;
        slot->ext = ext;
    }
    slot->count = count;
    slot->durability = durability;
}
