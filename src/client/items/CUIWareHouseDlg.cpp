/*
 * Moves items and gold between the player's bag, lent to the pane, and the stored pages.
 * ReceiveIconDrop records a drag in PendingIconMove; single items change place at once, while
 * stacks wait for AcceptItemCount. Gold goes through MoveGold and is marked by m_bGoldMove
 * instead. Both show the new state before the server answers, so SettleItemReply relies on the
 * record, the entered count and the flags to undo a refusal. ResetItems and then AddItemInWare
 * fill the store before EnterWareHouseState shows it.
 */
#include "client/items/CUIWareHouseDlg.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>
#include <limits>

namespace {

// Gold has no page or slot of its own, so MoveGold sends 255 for the page, the source and the
// target.
constexpr std::uint8_t kOpcode = 0x45, kGoldSlot = 255;

// Gold sums are formed in 64 bits and pinned to the 32-bit range: 2,147,483,000 + 1,000 becomes
// 2,147,483,647 and does not wrap to a negative amount.
std::int32_t Clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The count limit checks of a counted move: nothing for n < 1 (false, no text), text 1703 or 1706 when n
// or n plus what the receiving entry holds passes the kind's limit.
bool CountFits(const __TABLE_ITEM_BASIC& basic, std::int32_t n, const ItemSlot* receiving)
{
    const std::int64_t limit = MaxCountOf(&basic);
    // With a limit of 0 there is nothing to count, so any n passes, including one below 1.
    if (limit == 0)
        return true;
    if (n < 1)
        return false;
    const std::int64_t held = receiving ? receiving->count : 0;
    // With a limit of 500 and 450 held, 50 more fit and 51 are refused with text 1706. The sum is
    // 64-bit, so a very large n cannot wrap below the limit.
    if (n > limit || n + held > limit) {
        ItemRefusal(limit == 500 ? 1706 : 1703);
        return false;
    }
    return true;
}

} // namespace

CUIWareHouseDlg::CUIWareHouseDlg() : CUIPagedStoreWnd(WndKindWareHouse, kPages, kStoreCountBase, false) {}

CUIWareHouseDlg::~CUIWareHouseDlg() { FreeEntries(stored); }

void CUIWareHouseDlg::Release()
{
    FreeEntries(stored);
    CUIPagedStoreWnd::Release();
}

void CUIWareHouseDlg::InitIconWnd(UIWndKind kind)
{
    CUIPagedStoreWnd::InitIconWnd(kind);
    SetGoldTexts(0, 0, false);
}

// Null is ruled out first, because an empty slot is null too and would be found as a match.
bool CUIWareHouseDlg::Holds(const ItemSlot* entry) const
{
    return entry
        && (std::find(stored.begin(), stored.end(), entry) != stored.end()
            || std::find(pane.begin(), pane.end(), entry) != pane.end());
}

// The stored amount is kept only as text, with or without separators: "1,234,567" is read back as
// 1234567. A change of the stored gold therefore has to be written to m_szStoredGold.
std::int64_t CUIWareHouseDlg::StoredGold() const
{
    return LeadingNumber(CGameBase::RemoveCommas(m_szStoredGold));
}

void CUIWareHouseDlg::SetGoldTexts(std::int64_t storedGold, std::int64_t carried, bool separators)
{
    const auto text = [separators](std::int64_t v) {
        return separators ? CGameBase::FormatThousands(v) : std::to_string(v);
    };
    // Set even when the layout has no such string, because StoredGold computes from this member
    // and not from the display.
    m_szStoredGold = text(storedGold);
    if (CR4UIString* s = FindChildString("string_wareitem_name"))
        s->SetString(m_szStoredGold);
    if (CR4UIString* s = FindChildString("string_item_name"))
        s->SetString(text(carried));
}

// Belongs before EnterWareHouseState: the pane is handed to FreeEntries as well, and after LendBag
// it would hold the player's bag entries.
void CUIWareHouseDlg::ResetItems(std::int32_t storedGold)
{
    FreeEntries(stored, pane);
    m_szStoredGold = CGameBase::FormatThousands(storedGold);
    if (CR4UIString* s = FindChildString("string_wareitem_name"))
        s->SetString(m_szStoredGold);
}

// The slot counts through all pages: with 24 slots a page, slot 50 is slot 2 of page 2, counting
// from 0. Ids and slots out of range are dropped without a log line, and an unknown item is logged
// and leaves its slot as it was.
void CUIWareHouseDlg::AddItemInWare(std::int32_t itemId, std::int32_t durability, std::int32_t count, int slot)
{
    if (itemId <= 0 || slot < 0 || slot >= kStoredSlots)
        return;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(std::uint32_t(itemId), basic, ext)) {
        WriteLog("WareHouse - Ware - Unknown Item {}, IDNumber", itemId);
        return;
    }
    bool named = false;
    ItemSlot* entry = ItemSlot::Make(basic, ext, count, durability, &named);
    // Only logged: the entry is stored even when it could not be named.
    if (!named)
        WriteLog("MyInfo - slot - Unknown Item");
    // A second item for the same slot replaces the first, which has to be freed here or its entry
    // would be lost.
    FreeEntry(stored[std::size_t(slot)]);
    stored[std::size_t(slot)] = entry;
}

// Loads nothing itself; it shows what has been stored before the call and takes the bag into the
// pane.
void CUIWareHouseDlg::EnterWareHouseState()
{
    if (ClosingOnReply())
        FinishLeaving(); // the pane of the last visit goes back before the bag is taken again
    InitIconUpdate();
    ShowPage(0);
    LendBag(pane, *this, AreaTypeStorePane);
    if (CR4UIString* s = FindChildString("string_item_name"))
        s->SetString(CGameBase::FormatThousands(OwnGold()));
}

void CUIWareHouseDlg::LeaveWareHouseState() { LeaveStore(); }

void CUIWareHouseDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIWareHouseDlg::SetVisibleQuiet(bool show, bool restore, bool applyRules)
{
    if (!show && restore && m_bVisible) {
        // The count entry is shared between windows, so it is cancelled only when it was opened
        // for the warehouse.
        if (CountableItemEditDlg && CountableItemEditDlg->IsOpen() && CountableItemEditDlg->WndKind() == WndKindWareHouse)
            CountableItemEditDlg->SetVisibleQuiet(false, true);
        CR4UIWndBase::SetVisibleQuiet(false, restore, applyRules);
        LeaveWareHouseState();
        return;
    }
    CR4UIWndBase::SetVisibleQuiet(show, restore, applyRules);
}

bool CUIWareHouseDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        // The context gives the direction: btn_gold starts a deposit from the player,
        // btn_gold_warehouse a withdrawal to the player.
        if (sender == FindChildButton("btn_gold")) {
            if (CountableItemEditDlg)
                CountableItemEditDlg->Open(WndKindWareHouse, CCountableItemEditDlg::kContextFromPlayer, true, true);
        } else if (sender == FindChildButton("btn_gold_warehouse")) {
            if (CountableItemEditDlg)
                CountableItemEditDlg->Open(WndKindWareHouse, CCountableItemEditDlg::kContextToPlayer, true, true);
        } else if (sender == FindChildButton("btn_close")) {
            LeaveWareHouseState();
        } else if (sender == FindChildButton("btn_page_up")) {
            ShowPage(m_iPage - 1);
        } else if (sender == FindChildButton("btn_page_down")) {
            ShowPage(m_iPage + 1);
        }
    }
    return ReceiveIconMessage(sender, code);
}

// The page is always a warehouse page. Here the source is a pane slot and the target a slot on
// that page.
void CUIWareHouseDlg::SendPutIn(std::uint32_t itemId, std::uint8_t page, std::uint8_t source, std::uint8_t target,
                                std::int32_t count)
{
    SendRequest(PacketWriter(kOpcode).U8(0x02).U32(itemId).U8(page).U8(source).U8(target).U32(std::uint32_t(count)));
}

// The reverse of SendPutIn: the source is a slot on the page and the target a pane slot.
void CUIWareHouseDlg::SendTakeOut(std::uint32_t itemId, std::uint8_t page, std::uint8_t source, std::uint8_t target,
                                  std::int32_t count)
{
    SendRequest(PacketWriter(kOpcode).U8(0x03).U32(itemId).U8(page).U8(source).U8(target).U32(std::uint32_t(count)));
}

// Returns true when the entry itself has changed place and its request is sent. False covers both
// a refused drop and a stack whose count must be entered first. The refusals after
// BeginPendingMove end the pending move, so no record is left behind.
bool CUIWareHouseDlg::ReceiveIconDrop(ItemSlot* entry, const UIPoint& point)
{
    const __SelectedIconInfo s = SelectedIconInfo;
    if (!m_bVisible || !entry || s.pos.wndKind != WndKindWareHouse
        || (s.pos.area != IconAreaStore && s.pos.area != IconAreaStorePane) || DraggedEntry() != entry)
        return false;
    const StoreTarget at = StoreTargetAt(*this, point);
    const std::uint8_t target = at.area;
    const int c = at.slot;
    if (target == IconAreaNone || !BeginPendingMove(entry, s.pos))
        return false;
    // The slot stays -1 until a receiving slot is chosen, and PendingFrom does not accept the move
    // before that.
    PendingIconMove.movedTo = {WndKindWareHouse, target, -1};
    PendingIconMove.wareHousePage = m_iPage;
    const int from = s.pos.slot;
    const std::uint32_t id = entry->ItemID();
    const bool countable = IsCountable(entry->basic);

    if (s.pos.area == IconAreaStore && target == IconAreaStore) {
        // Moves within the store do not swap: an occupied target, which includes the source slot
        // itself, ends the move. Inside the pane SwapInPane is used instead.
        if (Stored(m_iPage, c)) {
            EndPendingMove();
            return false;
        }
        PendingIconMove.movedTo.slot = c;
        Stored(m_iPage, c) = entry;
        Stored(m_iPage, from) = nullptr;
        PlaceOnArea(*this, entry, AreaTypeStore, c);
        SendRequest(PacketWriter(kOpcode).U8(0x04).U32(id).U8(std::uint8_t(m_iPage)).U8(std::uint8_t(from)).U8(std::uint8_t(c)));
        return true;
    }

    if (s.pos.area == IconAreaStore) { // take out
        // Only a countable item looks for an equal stack. Otherwise the dropped-on slot is taken
        // if it is free, else the first free one.
        int slot = countable ? FindSameItem(pane, *entry) : -1;
        if (slot < 0)
            slot = pane[std::size_t(c)] ? FindEmpty(pane) : c;
        if (slot < 0) {
            EndPendingMove();
            return false;
        }
        PendingIconMove.movedTo.slot = slot;
        if (countable) {
            g_WaitingForServer = false;
            if (CountableItemEditDlg)
                CountableItemEditDlg->Open(WndKindWareHouse, CCountableItemEditDlg::kContextToPlayer, false, false);
            return false;
        }
        if (entry->basic && OverWeightLimit(TableCol::ItemWeight(*entry->basic))) {
            ItemRefusal(2601);
            EndPendingMove();
            return false;
        }
        SendTakeOut(id, std::uint8_t(m_iPage), std::uint8_t(from), std::uint8_t(slot), entry->count);
        // A single item is not copied: the same entry passes from store to pane, and a refusal
        // moves this pointer back.
        pane[std::size_t(slot)] = entry;
        Stored(m_iPage, from) = nullptr;
        PlaceOnArea(*this, entry, AreaTypeStorePane, slot);
        return true;
    }

    if (target == IconAreaStorePane) { // within the pane
        SwapInPane(*this, pane, from, c, WndKindWareHouse, AreaTypeStorePane);
        SendRequest(PacketWriter(kOpcode).U8(0x05).U32(id).U8(std::uint8_t(m_iPage)).U8(std::uint8_t(from)).U8(std::uint8_t(c)));
        return true;
    }

    // put in: a stack joins the first equal stack on any page; else the dropped-on slot of the shown page,
    // else the first free slot: from page 0 on for a single item, of page 0 alone for a stack (a stack for
    // which page 0 has no room is stored by dropping it on a free slot of the page shown).
    int n = -1;
    if (countable)
        n = FindSameItem(stored, *entry);
    // Both searches and this line use an index over all pages: slot 5 of page 2 is 2 * 24 + 5 =
    // 53, which is split below into 53 / 24 = 2 and 53 % 24 = 5.
    if (n < 0 && !Stored(m_iPage, c))
        n = m_iPage * kSlotsPerPage + c;
    if (n < 0) {
        n = FindEmpty(stored);
        if (countable && n >= kSlotsPerPage)
            n = -1;
    }
    if (n < 0) {
        EndPendingMove();
        return false;
    }
    const int page = n / kSlotsPerPage, slot = n % kSlotsPerPage;
    // The receiving page may differ from the one shown, so the record is corrected here; the count
    // step and the reply look for the entry on this page.
    PendingIconMove.wareHousePage = page;
    PendingIconMove.movedTo.slot = slot;
    if (countable) {
        g_WaitingForServer = false;
        if (CountableItemEditDlg)
            CountableItemEditDlg->Open(WndKindWareHouse, CCountableItemEditDlg::kContextFromPlayer, false, false);
        return false;
    }
    SendPutIn(id, std::uint8_t(page), std::uint8_t(from), std::uint8_t(slot), entry->count);
    Stored(page, slot) = entry;
    pane[std::size_t(from)] = nullptr;
    PlaceOnArea(*this, entry, AreaTypeStore, slot);
    // An entry that landed on another page must not appear over the one being shown.
    if (entry->icon)
        entry->icon->SetVisibleQuiet(page == m_iPage);
    return true;
}

int CUIWareHouseDlg::PendingPage() const { return PendingIconMove.wareHousePage; }

// The bounds depend on the direction: from the store, the source must lie within a page and the
// target within the pane, and the other way round from the pane. A true result lets callers index
// both arrays without more checks.
bool CUIWareHouseDlg::PendingFrom(std::uint8_t area) const
{
    const __PendingIconMove& m = PendingIconMove;
    const int page = m.wareHousePage;
    if (!PendingMoveOf(WndKindWareHouse) || m.movedFrom.area != area || page < 0 || page >= kPages)
        return false;
    const int sourceSlots = area == IconAreaStore ? kSlotsPerPage : kPaneSlots;
    const int targetSlots = area == IconAreaStore ? kPaneSlots : kSlotsPerPage;
    return m.movedFrom.slot >= 0 && m.movedFrom.slot < sourceSlots && m.movedTo.slot >= 0 && m.movedTo.slot < targetSlots;
}

// Serves both directions by binding source and receiving to the right slots, so that the checks
// and count changes are written once. The checks come before any change, and a count that fails
// them leaves the move pending.
void CUIWareHouseDlg::AcceptItemCount()
{
    const std::int32_t n = CountableItemEditDlg ? CountableItemEditDlg->GetCount() : 0;
    const __PendingIconMove& m = PendingIconMove;
    const bool takeOut = PendingFrom(IconAreaStore), putIn = PendingFrom(IconAreaStorePane);
    if (!takeOut && !putIn) {
        if (CountableItemEditDlg)
            CountableItemEditDlg->Close();
        return;
    }
    // These are references to the slots themselves, so assigning to receiving below fills the pane
    // or the page directly.
    ItemSlot*& source = takeOut ? Stored(PendingPage(), m.movedFrom.slot) : pane[std::size_t(m.movedFrom.slot)];
    ItemSlot*& receiving = takeOut ? pane[std::size_t(m.movedTo.slot)] : Stored(PendingPage(), m.movedTo.slot);
    if (!source || !source->basic || source->count < n)
        return;
    const __TABLE_ITEM_BASIC& basic = *source->basic;
    const std::uint8_t kind = TableCol::ItemCountKind(basic);
    if (!CountFits(basic, n, receiving))
        return;
    // Only what comes to the player weighs on it; 64-bit, so a large count cannot wrap past the limit.
    if (takeOut && (kind == 0 || kind == 4 || IsCountable(&basic))) {
        // A countable item weighs n units, a single one is weighed once whatever n is: 40 units of
        // weight 5 ask for room for 200.
        const std::int64_t units = IsCountable(&basic) ? n : 1;
        if (OverWeightLimit(units * TableCol::ItemWeight(basic)))
            return ItemRefusal(2601);
    }
    g_WaitingForServer = true;
    const int page = PendingPage();
    if (receiving) {
        receiving->count += n;
    } else {
        receiving = NewEntryLike(*source, n, *this, takeOut ? AreaTypeStorePane : AreaTypeStore,
                                 m.movedTo.slot);
        receiving->durability = source->durability;
        // The stack may join a page that is not shown, where its new icon has to stay hidden.
        if (putIn && receiving->icon)
            receiving->icon->SetVisibleQuiet(page == m_iPage);
    }
    // A stack moved whole keeps its count and is only hidden, so that it still exists if the
    // server refuses. Moving 40 of 100 leaves 60 visible; moving all 100 leaves 100 hidden and
    // sets the flag for SettleItemReply.
    m_bWholeStack = source->count == n;
    if (m_bWholeStack) {
        if (source->icon)
            source->icon->SetVisibleQuiet(false);
    } else {
        source->count -= n;
    }
    if (takeOut) {
        SendTakeOut(source->ItemID(), std::uint8_t(page), std::uint8_t(m.movedFrom.slot), std::uint8_t(m.movedTo.slot), n);
        PlayItemSound(&basic);
    } else {
        SendPutIn(source->ItemID(), std::uint8_t(page), std::uint8_t(m.movedFrom.slot), std::uint8_t(m.movedTo.slot), n);
    }
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

// Refused while a reply is awaited, since the waiting flag and the entered count serve one request
// at a time. The amount is checked against the side that gives it: with 500 carried and 200
// stored, putting in 300 leaves 200 carried and 500 stored.
void CUIWareHouseDlg::MoveGold(bool putIn, std::int32_t amount)
{
    if (g_WaitingForServer || !OwnPlayer)
        return;
    const std::int64_t carried = OwnPlayer->m_iGold, inStore = StoredGold();
    if (amount <= 0 || amount > (putIn ? carried : inStore))
        return;
    // Tells SettleItemReply that the next reply concerns gold, as item and gold requests share
    // their reply methods.
    m_bGoldMove = true;
    OwnPlayer->m_iGold = Clamp32(putIn ? carried - amount : carried + amount);
    SetGoldTexts(putIn ? inStore + amount : inStore - amount, OwnPlayer->m_iGold, true);
    TheMainProcHost().InventoryGoldUpdate();
    if (putIn)
        SendPutIn(kGoldItemID, kGoldSlot, kGoldSlot, kGoldSlot, amount);
    else
        SendTakeOut(kGoldItemID, kGoldSlot, kGoldSlot, kGoldSlot, amount);
    g_WaitingForServer = true;
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
    PlayGoldSound();
}

void CUIWareHouseDlg::CancelGoldCount()
{
    // The gold entry prepares no move: a request that waits (an item put in or taken out) keeps its
    // record and its wait, so that its reply can still undo it.
    PlayGoldSound();
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

// Reverses MoveGold with the amount still held by the count entry: 200 carried and 500 stored
// become 500 and 200 again after a refused deposit of 300.
void CUIWareHouseDlg::RestoreGoldPutIn()
{
    // Cleared before the early return, or a later item reply would be taken for one about gold.
    m_bGoldMove = false;
    const std::int32_t n = CountableItemEditDlg ? CountableItemEditDlg->GetCount() : 0;
    if (!OwnPlayer)
        return;
    OwnPlayer->m_iGold = Clamp32(std::int64_t(OwnPlayer->m_iGold) + n);
    SetGoldTexts(StoredGold() - n, OwnPlayer->m_iGold, false);
    TheMainProcHost().InventoryGoldUpdate();
}

// The mirror of RestoreGoldPutIn: the amount leaves the player and returns to the store.
void CUIWareHouseDlg::RestoreGoldTakeOut()
{
    m_bGoldMove = false;
    const std::int32_t n = CountableItemEditDlg ? CountableItemEditDlg->GetCount() : 0;
    if (!OwnPlayer)
        return;
    OwnPlayer->m_iGold = Clamp32(std::int64_t(OwnPlayer->m_iGold) - n);
    SetGoldTexts(StoredGold() + n, OwnPlayer->m_iGold, false);
    TheMainProcHost().InventoryGoldUpdate();
}

void CUIWareHouseDlg::ReceiveResultToWare(std::uint8_t result)
{
    SettleItemReply(true, result);
    SettleReply();
}

void CUIWareHouseDlg::ReceiveResultFromWare(std::uint8_t result)
{
    SettleItemReply(false, result);
    SettleReply();
}

bool CUIWareHouseDlg::ReplyOutstanding() const
{
    // MoveGold makes no PendingIconMove record, so a waiting gold request is recognised by its own
    // flag.
    return CUIPagedStoreWnd::ReplyOutstanding() || (g_WaitingForServer && m_bGoldMove);
}

// Settles gold first and returns, because a gold reply must not touch an item move that may be
// recorded. For items the direction has to match the record; a reply without a matching move
// changes no entry.
void CUIWareHouseDlg::SettleItemReply(bool putIn, std::uint8_t result)
{
    g_WaitingForServer = false;
    if (m_bGoldMove) {
        if (result == 1)
            m_bGoldMove = false;
        else if (putIn)
            RestoreGoldPutIn();
        else
            RestoreGoldTakeOut();
        return;
    }
    if (!PendingFrom(putIn ? IconAreaStorePane : IconAreaStore))
        return;
    const __PendingIconMove& m = PendingIconMove;
    const std::int32_t n = CountableItemEditDlg ? CountableItemEditDlg->GetCount() : 0;
    // The entry's way: from the pane onto the page the request named, or back; a stored entry shows only
    // on its own page.
    const int page = PendingPage();
    ItemSlot*& source = putIn ? pane[std::size_t(m.movedFrom.slot)] : Stored(page, m.movedFrom.slot);
    ItemSlot*& target = putIn ? Stored(page, m.movedTo.slot) : pane[std::size_t(m.movedTo.slot)];
    const UIAreaType sourceArea = putIn ? AreaTypeStorePane : AreaTypeStore;
    // The pane is always in view, but a stored source shows only if its page is the current one.
    const bool sourceShown = putIn || page == m_iPage;
    const bool countable = IsCountable(m.moved->basic);
    if (result == 1) {
        // Success needs little work, as the counts and places were changed with the request. Only
        // a stack moved whole still has its hidden source entry, which is freed now.
        if (countable && m_bWholeStack && source == m.moved)
            FreeEntry(source);
    } else if (!countable) {
        // The single item goes back to its source slot.
        if (target == m.moved && !source) {
            source = target;
            target = nullptr;
            PlaceOnArea(*this, source, sourceArea, m.movedFrom.slot);
            if (source->icon)
                source->icon->SetVisibleQuiet(sourceShown);
        }
    } else {
        if (target) {
            // Takes the units back from the receiver: 30 held plus 20 moved goes from 50 to 30,
            // and a stack made by this move falls to 0 and is freed.
            target->count -= n;
            if (target->count <= 0)
                FreeEntry(target);
        }
        if (source == m.moved) {
            // A part move gets its n added again, 60 + 40 = 100; a stack moved whole was not
            // lowered and is set to n.
            source->count = m_bWholeStack ? n : source->count + n;
            if (source->icon)
                source->icon->SetVisibleQuiet(sourceShown);
        }
    }
    if (result != 1 && !putIn)
        ItemRefusal(1708);
    m_bWholeStack = false;
    EndPendingMove();
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
}
