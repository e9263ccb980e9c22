#pragma once
// The warehouse: the player's server-side store of 8 pages of 24 slots and the stored gold, beside a pane
// that holds the inventory's bag entries while it is open; moves go to the server and complete on its
// reply.
#include "client/items/CR4UIWndBase.h"

#include <array>
#include <cstdint>

struct ItemSlot;

class CUIWareHouseDlg : public CR4UIWndBase {
public:
    CUIWareHouseDlg();
    ~CUIWareHouseDlg() override;

    static constexpr int kPages = 8;
    static constexpr int kSlotsPerPage = 24;
    static constexpr int kStoredSlots = kPages * kSlotsPerPage;
    static constexpr int kPaneSlots = 28;

    void SetVisible(bool show) override;
    // Deletes every stored and pane entry and shows the stored gold.
    void ResetItems(std::int32_t storedGold);
    // One stored entry (no icon yet) in slot 0..191.
    void AddItemInWare(std::int32_t itemId, std::int32_t durability, std::int32_t count, int slot);
    // Shows the first page and takes the bag entries into the pane.
    void EnterWareHouseState();
    // Hides the window and gives the pane back.
    void LeaveWareHouseState();
    void ReturnInventoryItems();
    // The replies to a put-in and a take-out (1: done).
    void ReceiveResultToWare(std::uint8_t result);
    void ReceiveResultFromWare(std::uint8_t result);

    int Page() const { return m_iPage; }
    std::int32_t StoredGold() const { return m_iGold; }

    std::array<ItemSlot*, kStoredSlots> stored{};
    std::array<ItemSlot*, kPaneSlots> pane{};

private:
    int m_iPage = 0;
    std::int32_t m_iGold = 0;
};
