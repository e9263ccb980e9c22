#pragma once
// The inventory: the 14 equipment slots and the 28 bag slots of the own character, the gold and the weight,
// a slide-in window that also carries the repair mode of the NPC menu. It owns its entries and its repair
// manager; the NPC shop, the warehouse and the player trade take the bag entries into their own panes while
// they are open and give them back.
#include "client/items/CR4UIWndBase.h"
#include "client/ui/WindowSlide.h"

#include <array>
#include <cstdint>
#include <memory>

class CItemRepairMgr;
class CR4UIString;
struct ItemSlot;

class CUIInventory : public CR4UIWndBase {
public:
    CUIInventory();
    ~CUIInventory() override;

    static constexpr int kEquipmentSlots = 14;
    static constexpr int kBagSlots = 28;
    // Slot areas of SetSlotItem.
    static constexpr int kAreaEquipment = 0;
    static constexpr int kAreaBag = 1;

    // Opens the window in a mode (1 plain, 2 repair).
    void Open(int mode);
    // Starts closing; with keepInRepairMode true nothing happens while repairing.
    void Close(bool keepInRepairMode);
    // "text_gold" shows the own gold.
    void GoldUpdate();
    // Deletes every equipment and bag entry with its icon.
    void ReleaseItem();
    // One record of the item-count packet: count 0 removes the entry, the same item updates its count and
    // durability, another item replaces the entry.
    void SetSlotItem(int area, int slot, int count, std::uint32_t itemId, int durability);
    void DurabilityChange(int slot, int durability);
    // The count of the first bag entry of that full item number (its durability for items counted by their
    // durability); 0 when the bag holds none.
    std::int32_t GetCountInInvByID(std::uint32_t itemId) const;
    // The reply to an equipment or bag move (non-zero: done) and to a destroy (1: done).
    void ReceiveResultFromServer(std::uint8_t result);
    void ReceiveDestroyResult(std::uint8_t result);

    // A drag of its own ended over no icon window: highlights cleared, state 0.
    void CancelIconDrop() override;

    int Mode() const { return m_iMode; }
    CItemRepairMgr& RepairMgr() { return *m_pRepairMgr; }
    // The "text_weight" string the state page writes; null without one.
    CR4UIString* WeightText() const;

    std::array<ItemSlot*, kEquipmentSlots> equipment{};
    std::array<ItemSlot*, kBagSlots> bag{};

    // The slide in from the right edge and out again, and the slot a right press chose (-1 none); the
    // inventory command starts the slide-in and resets the slot.
    WindowSlide slide;
    int rightPressSlot = -1;

private:
    int m_iMode = 1;
    std::unique_ptr<CItemRepairMgr> m_pRepairMgr;
};
