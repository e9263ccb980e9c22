/*
 * Displays both sides of a player trade and turns drags from the borrowed bag pane into offers.
 * EnterPerTradeState fills the pane and LeavePerTradeState hands it back. A drop on the offer side
 * begins the global pending move: a single item is sent and moved at once, while a countable one
 * reserves a slot and waits for AcceptOfferCount or CancelOfferCount. The running drag is
 * described by m_eState together with the shared SelectedIconInfo, and paneOrigin records which
 * pane slot fed each own offer slot.
 */
#include "client/items/CUIPerTradeDlg.h"

#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/ui/CUIManager.h"

#include <string>

namespace {

// The areas of type 4 a drop may land on (the own offer areas lie among them).
constexpr int kOfferSideAreas = 28;

const char* MoneyId(PerTradeWindow::Side side) { return side == PerTradeWindow::Mine ? "string_money_my" : "string_money_other"; }
const char* ButtonId(PerTradeWindow::Side side) { return side == PerTradeWindow::Mine ? "btn_trade_my" : "btn_trade_other"; }

// Gives -1 for an absent entry and also for null; without the null test a null entry would match
// the first empty slot.
template <std::size_t N>
int IndexOf(const std::array<ItemSlot*, N>& slots, const ItemSlot* entry)
{
    for (std::size_t i = 0; i < N; ++i)
        if (entry && slots[i] == entry)
            return int(i);
    return -1;
}

} // namespace

CUIPerTradeDlg::CUIPerTradeDlg() : CUIPerTradeDlg(nullptr) {}

CUIPerTradeDlg::CUIPerTradeDlg(CSubProcPerTrade* trade) : m_pTrade(trade)
{
    // Indexed by own offer slot; -1 means that no pane slot has fed it.
    paneOrigin.fill(-1);
    m_bVisible = false;
}

CUIPerTradeDlg::~CUIPerTradeDlg() { FreeEntries(myOffers, partnerOffers, pane); }

void CUIPerTradeDlg::Release()
{
    FreeEntries(myOffers, partnerOffers, pane);
    paneOrigin.fill(-1);
    m_pTooltip = nullptr;
    CR4UIWndBase::Release();
}

void CUIPerTradeDlg::InitIconWnd(UIWndKind kind)
{
    if (!m_pTooltip)
        m_pTooltip = CreateItemTooltip(this);
    CR4UIWndBase::InitIconWnd(kind);
    m_eType = UI_TYPE_ICON_WND; // the drop dispatch finds icon windows by their type
    SetTradeButtonState(Mine, ButtonNormal);
    if (CR4UIString* inv = FindChildString("string_money_inv"))
        inv->SetString("0");
}

void CUIPerTradeDlg::SetVisible(bool visible) { CR4UIWndBase::SetVisible(visible); }

bool CUIPerTradeDlg::IsVisible() const { return CR4UIWndBase::IsVisible(); }

void CUIPerTradeDlg::EnterPerTradeState()
{
    paneOrigin.fill(-1);
    SetTradeButtonState(Mine, ButtonNormal);
    // Leftovers of an earlier trade are freed before LendBag fills the pane, or their pointers
    // would be overwritten and the entries lost.
    FreeEntries(myOffers, partnerOffers, pane);
    LendBag(pane, *this, AreaTypeTradePane);
    ShowOwnGold(OwnGold());
}

void CUIPerTradeDlg::LeavePerTradeState()
{
    paneOrigin.fill(-1);
    SetTradeButtonState(Mine, ButtonNormal);
    // The drag is undone while the pane still holds its entries: IconRestore finds the dragged one
    // by its pane slot, which ReturnBag is about to give up.
    if (m_eState == UI_STATE_ICON_MOVING)
        IconRestore();
    // Confirming took the pane's icons out of reach; the bag gets them back usable.
    for (ItemSlot* entry : pane)
        if (entry && entry->icon)
            entry->icon->SetMoveRect(entry->icon->Region());
    // Just the pane goes back. An offered entry reaches the bag this way only if it has been put
    // back on the pane before this call.
    ReturnBag(pane);
    SetState(UI_STATE_COMMON_NONE);
    ClearIconHighlights();
}

std::string CUIPerTradeDlg::MoneyText(Side side) const { return m_szMoney[side]; }

void CUIPerTradeDlg::SetMoneyText(Side side, const std::string& text)
{
    // The text is kept even when the layout has no such string, so MoneyText answers from the copy
    // and not from the control.
    m_szMoney[side] = text;
    if (CR4UIString* s = FindChildString(MoneyId(side)))
        s->SetString(text);
}

void CUIPerTradeDlg::SetTradeButtonState(Side side, int state)
{
    m_iButtonState[side] = state;
    if (CR4UIButton* button = FindChildButton(ButtonId(side)))
        button->SetState(std::uint8_t(state));
}

void CUIPerTradeDlg::ShowOwnGold(std::int32_t gold)
{
    m_iShownGold = gold;
    if (CR4UIString* inv = FindChildString("string_money_inv"))
        inv->SetString(std::to_string(gold));
}

void CUIPerTradeDlg::PlayGoldSound() { CR4UIWndBase::PlayGoldSound(); }

void CUIPerTradeDlg::CreateIcon(ItemSlot& entry, bool broken)
{
    // The old icon goes before the new one is made, so an entry never has two icons in the window.
    // A broken item gets the red tint style.
    delete entry.icon;
    entry.icon = nullptr;
    MakeEntryIcon(entry, this, broken ? CR4UIIcon::kStyleRedTint : 0);
}

void CUIPerTradeDlg::PlaceOnPane(ItemSlot& entry, int paneSlot)
{
    if (!entry.icon)
        return;
    // A lent entry's icon may still hang under another window; it has to become this window's
    // child before it is placed on one of its areas.
    if (entry.icon->Parent() != this)
        entry.icon->SetParent(this);
    PlaceOnArea(*this, &entry, AreaTypeTradePane, paneSlot);
}

void CUIPerTradeDlg::PlaceOnPartnerSlot(ItemSlot& entry, int slot)
{
    if (entry.icon && entry.icon->Parent() != this)
        entry.icon->SetParent(this);
    // Partner slot 3 lands on area 103. An entry without an icon is passed on too, unlike in
    // PlaceOnPane.
    PlaceOnArea(*this, &entry, AreaTypeTradeOffer, kPartnerIndexBase + slot);
}

void CUIPerTradeDlg::RemoveIcon(ItemSlot& entry)
{
    delete entry.icon; // leaves the window's child list
    entry.icon = nullptr;
}

bool CUIPerTradeDlg::CountEntryAsks()
{
    // The count dialog is shared, so being open is not enough: its kind and its context must both
    // name an item offer of this window.
    return CountableItemEditDlg && CountableItemEditDlg->IsOpen() && CountableItemEditDlg->WndKind() == WndKindPerTrade &&
           CountableItemEditDlg->Context() == CCountableItemEditDlg::kContextTradeOffer;
}

void CUIPerTradeDlg::CloseCountEntry()
{
    if (CountEntryAsks())
        CancelOfferCount();
}

void CUIPerTradeDlg::ForgetEntry(const ItemSlot& entry)
{
    CR4UIWndBase::ForgetEntry(entry);
    // Covers the case where the freed entry is the offer being filled and not the stack being
    // moved. The range test is needed because the target slot is -1 until one has been chosen.
    const int to = PendingIconMove.movedTo.slot;
    if (CountEntryAsks() && PendingMoveOf(WndKindPerTrade) && to >= 0 && to < OfferSlots &&
        myOffers[std::size_t(to)] == &entry)
        CancelOfferCount();
}

ItemSlot* CUIPerTradeDlg::GetItemSlotByIcon(CR4UIIcon* icon)
{
    if (!icon)
        return nullptr;
    for (const auto* slots : {&myOffers, &partnerOffers})
        for (ItemSlot* entry : *slots)
            if (entry && entry->icon == icon)
                return entry;
    for (ItemSlot* entry : pane)
        if (entry && entry->icon == icon)
            return entry;
    return nullptr;
}

UIRect CUIPerTradeDlg::GetDragIconRect(const UIPoint& point) { return DragRect(AreaTypeTradeOffer, point); }

ItemSlot* CUIPerTradeDlg::DraggedEntry() const
{
    // The entry is looked up by slot and not taken from SelectedIconInfo.entry, so a pane slot
    // emptied during the drag gives null instead of a stale pointer.
    const __SelectedIconInfo& s = SelectedIconInfo;
    if (s.pos.wndKind != WndKindPerTrade || s.pos.area != IconAreaTradePane || s.pos.slot < 0 || s.pos.slot >= PaneSlots)
        return nullptr;
    return pane[std::size_t(s.pos.slot)];
}

void CUIPerTradeDlg::IconRestore()
{
    if (ItemSlot* entry = DraggedEntry())
        PlaceOnArea(*this, entry, AreaTypeTradePane, SelectedIconInfo.pos.slot);
}

void CUIPerTradeDlg::CancelIconDrop()
{
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
}

void CUIPerTradeDlg::StartDrag(CR4UIBase* sender)
{
    ClearIconHighlights();
    ItemSlot* entry = GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender));
    // The slot starts at -1 so that a refused grab is recognisable: ReceiveMessage then answers
    // false and DraggedEntry gives null.
    SelectedIconInfo.pos = {WndKindPerTrade, IconAreaTradePane, -1};
    const int slot = IndexOf(pane, entry);
    if (slot < 0) {
        // Offered items and the partner's items stay where they are.
        SetState(UI_STATE_COMMON_NONE);
        return;
    }
    SelectedIconInfo.pos.slot = slot;
    SelectedIconInfo.entry = entry;
    PlaceIcon(entry->icon, GetDragIconRect(m_ptCursor));
    PlayItemSound(entry->basic);
}

void CUIPerTradeDlg::EndDrag(CR4UIBase* sender)
{
    // Noted before the dispatch, since a drop may change the selection. Afterwards the sound is
    // played only if the sender's icon still belongs to an entry of this window.
    ItemSlot* dragged = SelectedIconInfo.entry;
    if (!(UIManager && UIManager->DispatchIconDrop(m_ptCursor)))
        IconRestore();
    if (dragged && GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender)))
        PlayItemSound(dragged->basic);
}

bool CUIPerTradeDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        // Without a trade the state counts as idle, which keeps the close and confirm branches
        // below from using a null m_pTrade.
        const PerTradeState state = m_pTrade ? m_pTrade->State() : PERTRADE_IDLE;
        if (sender == FindChildButton("btn_close")) {
            // The button asks the trade to cancel and does not hide the window itself; in any
            // other state the press is taken without effect.
            if (state == PERTRADE_TRADING || state == PERTRADE_CONFIRMED)
                m_pTrade->CancelTrade(2);
        } else if (sender == FindChildButton("btn_trade_my")) {
            if (state == PERTRADE_TRADING) {
                m_pTrade->ConfirmTrade();
                // An empty move rectangle keeps an icon from being grabbed, so nothing more can be
                // dragged into the offer after confirming. LeavePerTradeState sets the rectangles
                // again.
                for (ItemSlot* entry : pane)
                    if (entry && entry->icon)
                        entry->icon->SetMoveRect({});
            }
        } else if (sender == FindChildButton("btn_gold")) {
            if (m_pTrade)
                m_pTrade->BeginGoldEntry();
        }
        return true;
    }
    switch (code & 0x0F1F0000) {
    case UIMSG_ICON_GRAB:
        StartDrag(sender);
        // StartDrag switches the moving state off for a refused grab but does not switch it on, so
        // it is expected to be on already when this message arrives.
        return SelectedIconInfo.pos.slot >= 0 && m_eState == UI_STATE_ICON_MOVING;
    case UIMSG_ICON_DRAG:
        if (m_eState == UI_STATE_ICON_MOVING)
            if (ItemSlot* entry = DraggedEntry())
                PlaceIcon(entry->icon, GetDragIconRect(m_ptCursor));
        return true;
    case UIMSG_ICON_UP: EndDrag(sender); return true;
    default: return true;
    }
}

std::uint32_t CUIPerTradeDlg::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    m_ptCursor = current;
    // Calling the plain element's handling skips the icon window's own, so no drag can start or
    // move while the window is hidden or a request waits.
    if (!m_bVisible || g_WaitingForServer)
        return CR4UIBase::HandleMouse(flags, current, previous);
    if (m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == WndKindPerTrade)
        if (ItemSlot* entry = DraggedEntry())
            PlaceIcon(entry->icon, GetDragIconRect(current));
    return CR4UIWndBase::HandleMouse(flags, current, previous);
}

void CUIPerTradeDlg::Render()
{
    if (!m_bVisible)
        return;
    ItemSlot* dragged = m_eState == UI_STATE_ICON_MOVING ? DraggedEntry() : nullptr;
    CR4UIIcon* highlighted = RenderIconChildren({*this, m_pTooltip, dragged ? dragged->icon : nullptr});
    // Own offer 5 uses string 5 and partner offer 5 string 105. No dragged entry is passed,
    // because only pane entries can be dragged.
    for (int i = 0; i < OfferSlots; ++i) {
        ShowCountString(GetChildStringByIndex(i), myOffers[std::size_t(i)], nullptr);
        ShowCountString(GetChildStringByIndex(kPartnerIndexBase + i), partnerOffers[std::size_t(i)], nullptr);
    }
    for (int i = 0; i < PaneSlots; ++i)
        ShowCountString(GetChildStringByIndex(kPaneCountBase + i), pane[std::size_t(i)], dragged);
    // Drawn after the counts, so that they do not cover the icon under the cursor.
    if (dragged && dragged->icon)
        dragged->icon->Render();
    if (highlighted && m_pTooltip)
        if (const ItemSlot* entry = GetItemSlotByIcon(highlighted))
            m_pTooltip->DisplayTooltip(m_ptCursor.x, m_ptCursor.y, entry, false, false);
}

bool CUIPerTradeDlg::ReceiveIconDrop(ItemSlot* entry, const UIPoint& point)
{
    if (!m_bVisible)
        return false;
    const __SelectedIconInfo& s = SelectedIconInfo;
    bool onOfferSide = false;
    // Missing areas are skipped. The partner's areas begin at 100 and are not tried, so they do
    // not count as a target.
    for (int i = 0; i < kOfferSideAreas && !onOfferSide; ++i)
        if (const CR4UIArea* area = GetChildAreaByIndex(AreaTypeTradeOffer, i))
            onOfferSide = area->Region().ContainsInclusive(point);
    const int from = s.pos.slot;
    // A missing trade counts as an outstanding offer. That sends it into the refusal below, so
    // m_pTrade can be used without another test after it.
    const bool offerOutstanding = !m_pTrade || m_pTrade->OfferWaiting() || PendingMoveOf(WndKindPerTrade) || CountEntryAsks();
    // The range tests come before pane is indexed. The identity test then makes sure that the slot
    // still holds the very entry being dropped.
    if (!entry || s.pos.wndKind != WndKindPerTrade || s.pos.area != IconAreaTradePane || !onOfferSide || from < 0
        || from >= PaneSlots || pane[std::size_t(from)] != entry || offerOutstanding) {
        ClearIconHighlights();
        SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    if (!BeginPendingMove(entry, s.pos))
        return false;
    m_pTrade->SetOfferKind(CSubProcPerTrade::OFFER_ITEM);
    PendingIconMove.movedTo = {WndKindPerTrade, IconAreaTradeOffer, -1};

    // A single item moves as the same object: its pointer goes from pane to myOffers, and nothing
    // is copied or freed. With all 12 offer slots taken there is no target, and the pending move
    // begun above has to be ended before leaving.
    if (!IsCountable(entry->basic)) {
        const int target = FindEmpty(myOffers);
        if (target < 0) {
            EndPendingMove();
            return false;
        }
        PendingIconMove.movedTo.slot = target;
        paneOrigin[std::size_t(target)] = from;
        m_pTrade->MsgSend_Offer(std::uint8_t(from), entry->ItemID(), 1, CSubProcPerTrade::OFFER_ITEM);
        myOffers[std::size_t(target)] = entry;
        pane[std::size_t(from)] = nullptr;
        PlaceOnArea(*this, entry, AreaTypeTradeOffer, target);
        ClearIconHighlights();
        SetState(UI_STATE_COMMON_NONE);
        return true;
    }

    // An offer of the same item is preferred to an empty slot, so offering 30 and later 20 of one
    // item ends as a single offer of 50.
    int target = FindSameItem(myOffers, *entry);
    if (target < 0)
        target = FindEmpty(myOffers);
    if (target < 0) {
        EndPendingMove();
        return false;
    }
    PendingIconMove.movedTo.slot = target;
    ItemSlot*& offer = myOffers[std::size_t(target)];
    // The new offer copies the item but starts with count 0. That zero marks it as not yet
    // accepted, and CancelOfferCount finds it by this; an existing offer is left as it is.
    if (!offer) {
        offer = new ItemSlot;
        offer->iconFile = entry->iconFile;
        offer->basic = entry->basic;
        offer->ext = entry->ext;
        offer->durability = entry->durability;
        offer->count = 0;
        CreateEntryIcon(*offer, this);
        PlaceOnArea(*this, offer, AreaTypeTradeOffer, target);
        offer->icon->SetMoveRect({});
    }
    paneOrigin[std::size_t(target)] = from;
    // Nothing has been sent yet, and the player must still be able to answer the count entry.
    // AcceptOfferCount sets the flag again just before the request.
    g_WaitingForServer = false;
    if (CountableItemEditDlg)
        CountableItemEditDlg->Open(WndKindPerTrade, CCountableItemEditDlg::kContextTradeOffer, false, false);
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
    return false;
}

void CUIPerTradeDlg::AcceptOfferCount(std::int32_t n)
{
    const int from = PendingIconMove.movedFrom.slot, to = PendingIconMove.movedTo.slot;
    if (!PendingMoveOf(WndKindPerTrade) || from < 0 || from >= PaneSlots || !m_pTrade)
        return;
    ItemSlot*& source = pane[std::size_t(from)];
    ItemSlot* offer = to >= 0 && to < OfferSlots ? myOffers[std::size_t(to)] : nullptr;
    // The count must lie between 1 and what the pane stack holds. A refused value changes nothing
    // and leaves the count entry and the pending move as they were.
    if (!source || !offer || n <= 0 || n > source->count)
        return;
    g_WaitingForServer = true;
    movingCount = n;
    // Played while the source entry surely exists, as taking the whole stack frees it below.
    PlayItemSound(source->basic);
    offer->count += n;
    // From a stack of 50, a count of 20 leaves 30 on the pane; a count of 50 takes the other
    // branch and frees the pane entry.
    if (source->count > n) {
        source->count -= n;
    } else {
        // The whole stack goes: the pending move names the offer, which carries the same item, so that a
        // refusal never reaches the freed pane entry.
        PendingIconMove.moved = offer;
        FreeEntry(source);
    }
    PendingIconMove.swapped = nullptr;
    // The item number is read from the offer, because the source may have been freed by now.
    m_pTrade->MsgSend_Offer(std::uint8_t(from), offer->ItemID(), std::uint32_t(n), CSubProcPerTrade::OFFER_ITEM);
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

void CUIPerTradeDlg::CancelOfferCount()
{
    if (PendingIconMove.moved)
        PlayItemSound(PendingIconMove.moved->basic);
    // Frees the offer made just for this question. One that already held 30 from an earlier
    // accepted count is not zero and stays.
    for (ItemSlot*& offer : myOffers)
        if (offer && IsCountable(offer->basic) && offer->count == 0)
            FreeEntry(offer);
    EndPendingMove();
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}
