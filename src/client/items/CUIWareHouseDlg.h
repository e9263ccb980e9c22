#pragma once
// The warehouse: the player's server-side store of 8 pages of 24 slots and the stored gold, beside a pane
// that holds the inventory's bag entries while it is open. Dragging between store and pane puts items in
// or takes them out, dragging within a page or within the pane rearranges; countable items and gold go
// through the count entry. Requests (opcode 0x45; gold is item 900000000 with page and slots 255):
//
//   put in    45 02 | i32 item id | u8 target page | u8 pane slot | u8 target slot | i32 count   13 bytes
//   take out  45 03 | i32 item id | u8 page | u8 store slot | u8 pane slot | i32 count           13 bytes
//   move      45 04 | i32 item id | u8 page | u8 source slot | u8 target slot (within a page)     9 bytes
//   move      45 05 | i32 item id | u8 page | u8 source slot | u8 target slot (within the pane)    9 bytes
//
// Every store request records its page in the pending move, and a refusal is undone on that page, so
// turning pages while a request waits changes nothing of the undo.
//
// Layout: store areas of area type 3 "0".."23", pane areas of type 11 "0".."27", count strings "100".."123"
// (current page) and "0".."27" (pane), "string_item_name" (carried gold), "string_wareitem_name" (stored
// gold), "string_page", buttons "btn_gold", "btn_gold_warehouse", "btn_close", "btn_page_up",
// "btn_page_down".
#include "client/items/CUIPagedStoreWnd.h"

#include <array>
#include <cstdint>
#include <string>

struct ItemSlot;

class CUIWareHouseDlg : public CUIPagedStoreWnd {
public:
    static constexpr int kPages = 8;
    static constexpr int kStoredSlots = kPages * kSlotsPerPage;
    static constexpr int kStoreCountBase = 100;

    CUIWareHouseDlg();
    ~CUIWareHouseDlg() override;

    void Release() override;
    void SetVisible(bool show) override;
    // Hidden by the UI manager's rules (second flag set): an open count entry is cancelled first, then as
    // LeaveWareHouseState.
    void SetVisibleQuiet(bool show, bool restore = false, bool applyRules = false) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void InitIconWnd(UIWndKind kind) override;
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;

    // Deletes every stored and pane entry and shows the stored gold.
    void ResetItems(std::int32_t storedGold);
    // One stored entry (no icon yet) in slot 0..191.
    void AddItemInWare(std::int32_t itemId, std::int32_t durability, std::int32_t count, int slot);
    // Shows the first page and takes the bag entries into the pane.
    void EnterWareHouseState();
    // Hides the window and gives the pane back.
    void LeaveWareHouseState();
    // The replies to a put-in and a take-out (1: done).
    void ReceiveResultToWare(std::uint8_t result);
    void ReceiveResultFromWare(std::uint8_t result);
    // The count entry's OK for an item, and OK and Cancel for gold (putIn: gold into the store). Cancel
    // for gold only closes the entry: it made no pending move to end.
    void AcceptItemCount();
    void MoveGold(bool putIn, std::int32_t amount);
    void CancelGoldCount();
    void SendPutIn(std::uint32_t itemId, std::uint8_t page, std::uint8_t source, std::uint8_t target, std::int32_t count);
    void SendTakeOut(std::uint32_t itemId, std::uint8_t page, std::uint8_t source, std::uint8_t target, std::int32_t count);
    // Undo a refused gold move; the texts then show plain numbers.
    void RestoreGoldPutIn();
    void RestoreGoldTakeOut();

    // The stored gold as its text shows it.
    std::int64_t StoredGold() const;
    bool GoldMoveWaiting() const { return m_bGoldMove; }

    std::array<ItemSlot*, kStoredSlots> stored{};

protected:
    ItemSlot* const* PageSlots(int page) const override { return stored.data() + page * kSlotsPerPage; }
    // A put-in may have stored the entry on a page not shown.
    bool Holds(const ItemSlot* entry) const override;
    // An item request or a gold move waits.
    bool ReplyOutstanding() const override;

private:
    ItemSlot*& Stored(int page, int slot) { return stored[std::size_t(page * kSlotsPerPage + slot)]; }
    void SetGoldTexts(std::int64_t stored, std::int64_t carried, bool separators);
    // The pending item move of this window from one area, with its slots and page in range.
    bool PendingFrom(std::uint8_t area) const;
    int PendingPage() const;
    // The reply to a counted or single put-in (putIn) or take-out: kept on 1, else undone on the page the
    // request named.
    void SettleItemReply(bool putIn, std::uint8_t result);

    bool m_bGoldMove = false;
    // The last counted move took the whole stack (its source waits hidden for the reply).
    bool m_bWholeStack = false;
    std::string m_szStoredGold = "0";
};
