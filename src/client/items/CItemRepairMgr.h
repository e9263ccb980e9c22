#pragma once
// The inventory's repair mode: the entry the player pressed with the repair cursor, the repair request for
// it, and the completion of that repair when the server answers.
#include <cstdint>

class CUIInventory;
struct ItemSlot;

// The gold a repair of the entry costs: the share of the maximum durability lost times
// (p^0.75 + (p - 10) / 10000), p the extension's price factor times the basic price, truncated; 0 for an
// item without a positive maximum durability or without a positive price.
std::int32_t RepairCost(const ItemSlot& entry);

class CItemRepairMgr {
public:
    static constexpr std::uint8_t Opcode = 0x3B;
    // Request areas: 1 equipment, 2 bag (0: none stored).
    static constexpr int kAreaEquipment = 1, kAreaBag = 2;

    explicit CItemRepairMgr(CUIInventory* inventory = nullptr);
    ~CItemRepairMgr();

    // A left press in repair mode stores the entry under the cursor (null: none) and where it lies.
    void Press(ItemSlot* entry, int area, int slot);
    ItemSlot* Pressed() const { return m_pEntry; }
    int Area() const { return m_iArea; }
    int Slot() const { return m_iSlot; }
    // Sends the repair request for the entry, marks the request as waiting and shows the waiting cursor.
    void SendRepair(const ItemSlot* entry, int area, int slot);
    // The repair reply: result 1 restores the stored entry's durability to its maximum; every reply
    // stores the gold and ends the wait, and while repair mode lasts brings the repair cursor back. A reply
    // that comes after repair mode ended takes only the gold and ends the wait (logged).
    void ReceiveResultFromServer(std::uint8_t result, std::int32_t gold);

private:
    void SettleGold(std::int32_t gold);

    CUIInventory* m_pInventory = nullptr;
    ItemSlot* m_pEntry = nullptr;
    int m_iArea = 0;
    int m_iSlot = -1;
};
