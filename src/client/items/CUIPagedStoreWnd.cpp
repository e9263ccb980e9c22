/*
 * Runs a store window that shows one page of slots beside a borrowed bag pane, routing mouse, keys
 * and drags between them. A grab notes the shown page and starts the drag; the release offers the
 * cursor position to the UI manager's drop dispatch and falls back to IconRestore when no window
 * takes it. Icon lookups, Holds and the counts drawn cover the current page and the pane, so
 * entries on other pages are out of reach until ShowPage selects them. LeaveStore either finishes
 * at once or leaves the rest to SettleReply.
 */
#include "client/items/CUIPagedStoreWnd.h"

#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {
constexpr int kKeyEscape = 1;
} // namespace

CUIPagedStoreWnd::CUIPagedStoreWnd(UIWndKind kind, int pages, int pageCountBase, bool prices)
    : m_eStoreKind(kind), m_iPages(pages), m_iPageCountBase(pageCountBase), m_bPrices(prices)
{
    m_bVisible = false;
}

// PageSlots is pure virtual and the derived part is already destroyed here, so the page entries
// cannot be reached; just the pane is freed.
CUIPagedStoreWnd::~CUIPagedStoreWnd() { FreeEntries(pane); }

void CUIPagedStoreWnd::Release()
{
    // Dropped before the pane is freed, so that a later SettleReply does not try to give back
    // entries that are gone.
    m_bReturnOnReply = false;
    FreeEntries(pane);
    m_pTooltip = nullptr;
    CR4UIWndBase::Release();
}

void CUIPagedStoreWnd::InitIconWnd(UIWndKind kind)
{
    if (!m_pTooltip)
        m_pTooltip = CreateItemTooltip(this);
    CR4UIWndBase::InitIconWnd(kind);
    m_eType = UI_TYPE_ICON_WND; // the drop dispatch finds icon windows by their type
}

void CUIPagedStoreWnd::InitIconUpdate()
{
    // Slot i of each page lies on the same store area, so slot 5 of page 0 and slot 5 of page 2
    // are stacked. ShowPage sorts out which of them is visible.
    for (int p = 0; p < m_iPages; ++p)
        for (int i = 0; i < kSlotsPerPage; ++i)
            if (ItemSlot* entry = PageSlots(p)[i]) {
                CreateEntryIcon(*entry, this);
                PlaceOnArea(*this, entry, AreaTypeStore, i);
            }
}

void CUIPagedStoreWnd::ShowPage(int page)
{
    // With 3 pages a request for -1 gives 0 and one for 3 gives 2. The store needs at least one
    // page, since clamp is undefined when its upper bound is below its lower one.
    m_iPage = std::clamp(page, 0, m_iPages - 1);
    if (CR4UIString* text = FindChildString("string_page"))
        text->SetStringAsInt(m_iPage + 1);
    for (int p = 0; p < m_iPages; ++p)
        for (int i = 0; i < kSlotsPerPage; ++i)
            if (ItemSlot* entry = PageSlots(p)[i]; entry && entry->icon)
                entry->icon->SetVisibleQuiet(p == m_iPage);
}

StoreSlots CUIPagedStoreWnd::Slots() const
{
    return {m_eStoreKind, PageSlots(m_iPage), const_cast<std::array<ItemSlot*, kPaneSlots>&>(pane)};
}

ItemSlot* CUIPagedStoreWnd::DraggedEntry() const { return DraggedStoreEntry(Slots()); }

bool CUIPagedStoreWnd::Holds(const ItemSlot* entry) const
{
    // Pointers are compared without reading the entry, so the question can be asked about one that
    // a drop has already taken away.
    ItemSlot* const* page = PageSlots(m_iPage);
    return entry
        && (std::find(page, page + kSlotsPerPage, entry) != page + kSlotsPerPage
            || std::find(pane.begin(), pane.end(), entry) != pane.end());
}

ItemSlot* CUIPagedStoreWnd::GetItemSlotByIcon(CR4UIIcon* icon)
{
    // A null icon would otherwise match the first entry whose icon has not been made.
    if (!icon)
        return nullptr;
    ItemSlot* const* page = PageSlots(m_iPage);
    for (int i = 0; i < kSlotsPerPage; ++i)
        if (page[i] && page[i]->icon == icon)
            return page[i];
    for (ItemSlot* entry : pane)
        if (entry && entry->icon == icon)
            return entry;
    return nullptr;
}

void CUIPagedStoreWnd::IconRestore()
{
    // On the page the drag began on: the pages may have turned under a dragged stored entry.
    const int page = std::clamp(m_iDragPage, 0, m_iPages - 1);
    RestoreStoreIcon(*this, {m_eStoreKind, PageSlots(page), pane});
}

void CUIPagedStoreWnd::CancelIconDrop()
{
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
}

void CUIPagedStoreWnd::ReturnInventoryItems() { ReturnBag(pane); }

void CUIPagedStoreWnd::CancelCountEntry()
{
    // The sound comes from the pending move's entry, so it is played before EndPendingMove gives
    // that move up.
    if (PendingMoveOf(m_eStoreKind))
        PlayItemSound(PendingIconMove.moved->basic);
    EndPendingMove();
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

// Both tests count: the waiting flag is shared by all windows, and a move can be pending before
// its request goes out, as while a count is being asked.
bool CUIPagedStoreWnd::ReplyOutstanding() const { return g_WaitingForServer && PendingMoveOf(m_eStoreKind); }

void CUIPagedStoreWnd::LeaveStore()
{
    if (m_bVisible)
        SetVisible(false);
    if (m_eState == UI_STATE_ICON_MOVING)
        IconRestore();
    SetState(UI_STATE_COMMON_NONE);
    ClearIconHighlights();
    if (ReplyOutstanding()) {
        m_bReturnOnReply = true;
        return;
    }
    FinishLeaving();
}

void CUIPagedStoreWnd::FinishLeaving()
{
    // The flag falls first, so HoldsBag is already false for the hidden window when the entries go
    // back and the skill checks run.
    m_bReturnOnReply = false;
    ReturnInventoryItems();
    TheMainProcHost().UpdateSkillDisableChecks();
}

void CUIPagedStoreWnd::SettleReply()
{
    if (m_bReturnOnReply && !ReplyOutstanding())
        FinishLeaving();
}

void CUIPagedStoreWnd::SettleClosedStores()
{
    const PlayWindows& w = TheMainProcHost().Windows();
    for (CUIPagedStoreWnd* store : {static_cast<CUIPagedStoreWnd*>(w.transaction), static_cast<CUIPagedStoreWnd*>(w.wareHouse)})
        if (store)
            store->SettleReply();
}

bool CUIPagedStoreWnd::ReceiveIconMessage(CR4UIBase* sender, std::uint32_t code)
{
    switch (code & 0xF0000) {
    case UIMSG_ICON_GRAB:
        m_iDragPage = m_iPage;
        return StartStoreDrag(*this, Slots(), sender, m_ptCursor);
    case UIMSG_ICON_DRAG:
        if (m_eState == UI_STATE_ICON_MOVING)
            if (ItemSlot* entry = DraggedEntry())
                PlaceIcon(entry->icon, DragRect(AreaTypeStore, m_ptCursor));
        return true;
    case UIMSG_ICON_UP: {
        // Noted before the dispatch, because a drop may change the selection. A drag from another
        // window kind gives null, which Holds refuses.
        ItemSlot* dragged = SelectedIconInfo.pos.wndKind == m_eStoreKind ? SelectedIconInfo.entry : nullptr;
        if (!(UIManager && UIManager->DispatchIconDrop(m_ptCursor)))
            IconRestore();
        // Only an entry the window still holds is touched (another window's drop may have taken it).
        if (Holds(dragged))
            PlayItemSound(dragged->basic);
        return true;
    }
    default: return true;
    }
}

std::uint32_t CUIPagedStoreWnd::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    // Stored first, since the icon messages raised by the mouse handling place the icon at
    // m_ptCursor.
    m_ptCursor = current;
    return StoreMouse(*this, Slots(), ModalChild(), flags, current, previous);
}

bool CUIPagedStoreWnd::HandleKeyDown(int key)
{
    if (key == kKeyEscape && m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    return StorePageKey(*this, key);
}

bool CUIPagedStoreWnd::HandleMouseWheel(int delta)
{
    StorePageWheel(*this, delta);
    return true;
}

void CUIPagedStoreWnd::Render()
{
    if (!m_bVisible)
        return;
    ItemSlot* dragged = m_eState == UI_STATE_ICON_MOVING ? DraggedEntry() : nullptr;
    CR4UIIcon* highlighted = RenderIconChildren({*this, m_pTooltip, dragged ? dragged->icon : nullptr});
    ItemSlot* const* page = PageSlots(m_iPage);
    // With a base of 100, slot 3 of the page would use string 103; a negative base skips the
    // page's counts.
    if (m_iPageCountBase >= 0)
        for (int i = 0; i < kSlotsPerPage; ++i)
            ShowCountString(GetChildStringByIndex(m_iPageCountBase + i), page[i], dragged);
    for (int i = 0; i < kPaneSlots; ++i)
        ShowCountString(GetChildStringByIndex(i), pane[std::size_t(i)], dragged);
    if (dragged && dragged->icon)
        dragged->icon->Render();
    if (!highlighted || !m_pTooltip)
        return;
    if (const ItemSlot* entry = GetItemSlotByIcon(highlighted)) {
        const bool onPage = std::find(page, page + kSlotsPerPage, entry) != page + kSlotsPerPage;
        // A bag entry in a window with prices passes true and false, a page entry true and true;
        // without prices both are false.
        m_pTooltip->DisplayTooltip(m_ptCursor.x, m_ptCursor.y, entry, m_bPrices, m_bPrices && onPage);
    }
}
