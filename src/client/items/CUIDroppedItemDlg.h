#pragma once
// The loot window: the six items of one opened loot bundle; a press and release on the same item asks the
// server for it ([0x26][u32 bundle id][u32 item id]). Picked items go straight into the inventory's bag.
// The window keeps a queue of its outstanding pick-ups {slot, item id} and matches each reply to the
// pick-up of its item id (replies without one, to the oldest), so a reply only ever removes the entry it
// answers.
//
// Layout: slot areas of area type 6 "0".."5", count strings "0".."5".
#include "client/items/CR4UIWndBase.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>

class CUIImageTooltipDlg;
struct ItemSlot;

class CUIDroppedItemDlg : public CR4UIWndBase {
public:
    CUIDroppedItemDlg();
    ~CUIDroppedItemDlg() override;

    static constexpr int kSlots = 6;
    static constexpr std::uint8_t kOpcodeTake = 0x26;

    void Release() override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    void InitIconWnd(UIWndKind kind) override;
    void InitIconUpdate() override;
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;
    // A drag of the inventory or the shop released over the loot window goes back to its window.
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;

    // One bundle item (no icon yet); gold comes as its pseudo-item. Unknown items are logged and left out.
    void AddToItemTable(std::int32_t itemId, std::int32_t count, int slot);
    // A picked item as a new bag entry with its icon in the inventory.
    void AddToItemTableToInventory(std::int32_t itemId, std::int32_t count, int bagPosition);
    // The entries, the requested flags and the outstanding pick-ups emptied (a new bundle opens).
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

    bool Requested(int slot) const { return slot >= 0 && slot < kSlots && m_bRequested[std::size_t(slot)]; }
    std::size_t OutstandingPickUps() const { return m_pickUps.size(); }
    CUIImageTooltipDlg* TooltipDlg() const { return m_pTooltip; }

    // The bundle shown; written by whoever asks to open a bundle, before sending.
    std::int32_t BundleId = 0;
    std::array<ItemSlot*, kSlots> items{};

private:
    struct PickUp {
        int slot;
        std::uint32_t itemId; // as sent
        std::uint32_t fullId; // basic + extension id of the entry
    };
    void RequestPickUp(int slot);
    // The slot of the outstanding pick-up of that item (the oldest one for item 0), taken off the queue;
    // -1 when none waits.
    int TakePickUp(std::uint32_t itemId);
    void RemoveSlot(int slot);
    void CloseCheck();
    // Puts the received item into bag position; false when the position is out of range.
    bool PlaceIntoBag(std::int32_t itemId, std::int32_t count, std::uint8_t position);

    std::array<bool, kSlots> m_bRequested{};
    std::deque<PickUp> m_pickUps;
    int m_iGrabbedSlot = -1;
    CUIImageTooltipDlg* m_pTooltip = nullptr;
    UIPoint m_ptCursor{};
};
