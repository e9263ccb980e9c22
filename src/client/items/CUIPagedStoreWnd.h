#pragma once
// What the NPC shop and the warehouse share: a store shown one page of 24 slots at a time beside a pane that
// holds the inventory's 28 bag entries while the window is open. Here: the pages and their icons, the drag
// between page and pane (grab, follow, drop), the mouse, the keys and the wheel that turn pages, the drawing
// of icons, counts and the item tooltip, and giving the pane back when the window closes. The window kind
// the drags carry is given by the window; the requests the drops make are the window's own.
//
// Layout: store areas of area type 3 "0".."23", pane areas of type 11 "0".."27", pane count strings
// "0".."27" (and the page's own count strings where the window has them), "string_page", buttons
// "btn_close", "btn_page_up", "btn_page_down".
#include "client/items/CR4UIWndBase.h"
#include "client/items/ExchangeEntries.h"

#include <array>
#include <cstdint>

class CUIImageTooltipDlg;
struct ItemSlot;

class CUIPagedStoreWnd : public CR4UIWndBase {
public:
    static constexpr int kSlotsPerPage = 24;
    static constexpr int kPaneSlots = 28;

    ~CUIPagedStoreWnd() override;

    void Release() override;
    // Nothing while hidden; while a request waits, only the plain element's handling; otherwise the dragged
    // entry follows the cursor and a visible modal child (ModalChild) takes the mouse before the window.
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    // The children, the counts of the shown page (where the window has them) and the pane, the dragged icon
    // last, then the item tooltip of the hovered entry.
    void Render() override;
    // Escape presses "btn_close" (the tooltip hidden), Page Up and Page Down the page buttons; the wheel
    // down "btn_page_down", up "btn_page_up".
    bool HandleKeyDown(int key) override;
    bool HandleMouseWheel(int delta) override;
    // The item tooltip made, the kind stored, the window an icon window for the drop dispatch.
    void InitIconWnd(UIWndKind kind) override;
    // Icons for every page's entries on the store areas of their slots.
    void InitIconUpdate() override;
    // The shown page's entry of the icon, else the pane's; null for neither.
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;
    // The dragged entry's icon back on its slot's area, in the pane or on the page the drag began on.
    void IconRestore() override;
    void CancelIconDrop() override;

    // The pane entries back to where the bag is without the pane.
    void ReturnInventoryItems();
    // Called at the end of every reply to the window's requests: a close that came while the request
    // waited gives the pane back now, with the reply applied to it.
    void SettleReply();
    // SettleReply of the shop and the warehouse of play: after a record that may have ended their request
    // (the own record, a count record freeing the entry it moved).
    static void SettleClosedStores();
    // The window holds the bag: shown, or closed with a reply outstanding.
    bool HoldsBag() const { return m_bVisible || m_bReturnOnReply; }
    // The count entry's Cancel for an item: the pending item's sound, the pending move given up, the entry
    // closed.
    void CancelCountEntry();
    int Page() const { return m_iPage; }
    CUIImageTooltipDlg* TooltipDlg() const { return m_pTooltip; }

    std::array<ItemSlot*, kPaneSlots> pane{};

protected:
    // kind: the window kind of its drags; pages: how many pages the store has; pageCountBase: the ID of the
    // first count string of the shown page (-1: the page shows no counts); prices: whether the tooltip
    // names buy and sell prices.
    CUIPagedStoreWnd(UIWndKind kind, int pages, int pageCountBase, bool prices);

    // The 24 slots of a page.
    virtual ItemSlot* const* PageSlots(int page) const = 0;
    // A visible child that takes the mouse before the window (the shop's sale confirmation); null none.
    virtual CR4UIBase* ModalChild() const { return nullptr; }
    // Whether the entry is still one of the window's: on a page it may look at or in the pane.
    virtual bool Holds(const ItemSlot* entry) const;

    // Page 0..pages-1 (clamped) shown: "string_page" its number from 1, its icons shown, all others hidden.
    void ShowPage(int page);
    // The grab, drag and drop messages of the page's and the pane's icons (true for any other code).
    bool ReceiveIconMessage(CR4UIBase* sender, std::uint32_t code);
    // The window hidden when shown, a dragged icon restored, state 0, highlights cleared, the pane given
    // back, the skill windows' checks run. While a request of the window waits for its reply, the pane is
    // kept (hidden) until the reply has been applied to it (SettleReply), so that what comes back is what
    // the server said.
    void LeaveStore();
    // A buy, sell, put-in, take-out or move of the window (or a gold move) waits for its reply.
    virtual bool ReplyOutstanding() const;
    // The rest of a close: the pane given back, the skill windows' checks run.
    void FinishLeaving();
    bool ClosingOnReply() const { return m_bReturnOnReply; }
    // The shown page and the pane, as the drag sees them; the entry dragged from them.
    StoreSlots Slots() const;
    ItemSlot* DraggedEntry() const;

    int m_iPage = 0;
    int m_iDragPage = 0; // the page shown when the last drag began
    CUIImageTooltipDlg* m_pTooltip = nullptr;
    UIPoint m_ptCursor{};

private:
    UIWndKind m_eStoreKind;
    bool m_bReturnOnReply = false; // closed with a reply outstanding: the pane goes back after it
    int m_iPages;
    int m_iPageCountBase;
    bool m_bPrices;
};
