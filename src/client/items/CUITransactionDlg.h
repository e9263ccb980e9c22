#pragma once
// The NPC shop: the merchant's stock on up to 12 pages of 24 slots beside a pane that holds the
// inventory's bag entries while the shop is open. Dragging stock into the pane buys, dragging a pane item
// onto the stock sells (after a confirmation, or through the count entry for countable items), dragging
// inside the pane rearranges the bag. The stock is built here from the item table and the NPC's trade id
// (group = trade id / 1000, extension = trade id % 1000); buy, sell and move requests use opcode 0x21:
//
//   buy   21 01 | i32 trade id | u16 NPC id | i32 item id | u8 pane slot | i16 count      15 bytes
//   sell  21 02 | i32 item id | u8 pane slot | i16 count                                  9 bytes
//   move  21 03 | i32 item id | u8 source slot | u8 target slot                           8 bytes
//
// Layout: stock areas of area type 3 "0".."23", pane areas of type 11 "0".."27", pane count strings
// "0".."27", "string_item_name" (the own gold), "string_page", images "img_inn", "img_blacksmith",
// "img_store", buttons "btn_close", "btn_page_up", "btn_page_down".
#include "client/items/CUIPagedStoreWnd.h"

#include <array>
#include <cstdint>
#include <string>

class CR4UIButton;
class CR4UIString;
class CUIImageTooltipDlg;
class CUIMsgBoxOkCancel;
struct ItemSlot;

class CUITransactionDlg : public CUIPagedStoreWnd {
public:
    static constexpr int kPages = 12;

    CUITransactionDlg();
    ~CUITransactionDlg() override;

    void Release() override;
    bool Load(File& file) override;
    // Hiding also cancels an open count entry and the sale confirmation.
    void SetVisible(bool show) override;
    // Hidden by the UI manager's rules (second flag set): the count entry and the confirmation are
    // cancelled, a dragged icon restored and the pane given back.
    void SetVisibleQuiet(bool show, bool restore = false, bool applyRules = false) override;
    void OnChildDialogResult(int code, int result) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void InitIconWnd(UIWndKind kind) override;
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;

    // Opens the shop of that trade id: the stock built, page 1 shown, the bag entries taken into the pane.
    void EnterTransactionState(std::int32_t tradeId);
    // Hides the shop and gives the pane back to the inventory.
    void LeaveTransactionState();
    // The own gold shown with thousands separators.
    void GoldUpdate();
    void SendBuyRequest(std::uint32_t itemId, std::uint8_t paneSlot, std::int16_t count);
    void SendSellRequest(std::uint32_t itemId, std::uint8_t paneSlot, std::int16_t count);
    // The count entry's OK for a countable buy and sell (its Cancel: CancelCountEntry).
    void AcceptBuyCount(std::int32_t n);
    void AcceptSellCount(std::int32_t n);
    // The buy or sell reply: result 1 done (with the new gold), 0 refused (sub-result 4: text 1708).
    void ReceiveResultFromServer(std::uint8_t result, std::uint8_t subResult, std::int32_t gold);
    // The picture of the merchant: 1 blacksmith, 2 store, 3 inn.
    void SetNPCPicture(std::uint8_t kind);
    // IconAreaStore on the current stock page, IconAreaStorePane in the pane, else IconAreaNone.
    std::uint8_t GetAreaOfEntry(const ItemSlot* entry) const;
    // Stock area 0 centred on the point.
    UIRect GetDragRect(const UIPoint& point);
    // Indexes the item table by trade group for the stocks of the shops (done again after the table
    // loads anew); opening a shop then visits only its group's rows.
    static void IndexStock();
    // The name the sale confirmation shows for an entry.
    static std::string SaleName(const ItemSlot& entry);

    std::int32_t TradeId() const { return m_iTradeId; }
    // The "text_weight" string the state page writes; null without one.
    CR4UIString* WeightText() const;
    CUIMsgBoxOkCancel* SaleConfirmation() const { return m_pMsgBox; }

    // The NPC whose shop this is; stored by the NPC click before it asks the server.
    int NpcId = -1;
    std::array<std::array<ItemSlot*, kSlotsPerPage>, kPages> stock{};

protected:
    ItemSlot* const* PageSlots(int page) const override { return stock[std::size_t(page)].data(); }
    // The sale confirmation, while shown.
    CR4UIBase* ModalChild() const override;

private:
    void BuildStock();
    void FreeStock();
    void TurnPage(int delta);
    // Pending-move checks of the count entry and the replies.
    bool PendingBuy() const;
    bool PendingSell() const;
    void CloseCountEntry();

    std::int32_t m_iTradeId = -1;
    CUIMsgBoxOkCancel* m_pMsgBox = nullptr;
};
