#include "client/items/ItemWindowEntries.h"

#include "client/items/CR4UIIcon.h"

CR4UIIcon* MakeEntryIcon(ItemSlot& entry, CR4UIBase* parent, std::uint32_t extraStyle)
{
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

void FreeEntry(ItemSlot*& entry)
{
    if (!entry)
        return;
    delete entry->icon; // leaves its window's child list
    entry->icon = nullptr;
    ItemSlot::Destroy(entry);
}

void SetEntry(ItemSlot*& slot, std::int32_t count, std::uint32_t itemId, std::int32_t durability)
{
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (count <= 0 || !FindItemRows(itemId, basic, ext)) {
        FreeEntry(slot);
        return;
    }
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
