#pragma once
// The loot window: the six items of one opened loot bundle; a click on an item asks the server for it. It
// keeps a queue of its outstanding pick-ups, matched by item id when the replies come.
#include "client/items/CR4UIWndBase.h"

#include <array>
#include <cstdint>
#include <string>

struct ItemSlot;

class CUIDroppedItemDlg : public CR4UIWndBase {
public:
    CUIDroppedItemDlg();
    ~CUIDroppedItemDlg() override;

    static constexpr int kSlots = 6;

    // One bundle item (no icon yet); gold comes as its pseudo-item.
    void AddToItemTable(std::int32_t itemId, std::int32_t count, int slot);
    // The entries and the requested flags emptied (a new bundle opens).
    void ClearItems();
    // One pick-up reply applied to the loot window, the inventory and the own gold.
    void GetItemByIDToInventory(std::uint8_t result, std::int32_t itemId, std::int32_t gold, std::uint8_t bagPosition,
                                std::int16_t count, const std::string& name);
    // Asks for the first item not asked for yet; false when there is none.
    bool PickUpFirstItem();
    // Hides the window and forgets what was asked for.
    void Close();
    // The slot holding exactly this entry, or -1.
    int GetItemIndex(const ItemSlot* entry) const;

    // The bundle shown; written by whoever asks to open a bundle, before sending.
    std::int32_t BundleId = 0;
    std::array<ItemSlot*, kSlots> items{};
};
