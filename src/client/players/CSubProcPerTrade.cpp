/*
 * Runs a player-to-player trade as a state machine. The trade windows' buttons drive it from one
 * side and MsgRecv_PerTrade from the other, which splits a server packet into fields and hands
 * them to a receiver. An own offer shows before the server has answered and is undone on refusal,
 * so the offer slots and the own money text record what is owed back. ReturnOffers gives that back
 * when a trade breaks off, while ClearTradeIcons drops it when one succeeds. ReturnOffers has to
 * run before EndTrade, because it acts only in a running state and EndTrade resets the state to
 * idle.
 */
#include "client/players/CSubProcPerTrade.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/UITypes.h"
#include "client/entries/ItemSlot.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIMessageBox.h"

#include <limits>
#include <string>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF3B3B, kBlue = 0xFF9B9BFF;
constexpr std::uint8_t kGoldPaneSlot = 255;

// The number a money text shows (0 for anything else); 64-bit so that sums of 32-bit amounts stay exact.
std::int64_t MoneyOf(const std::string& text)
{
    // Reading stops at the first character that is not a digit, so "-250" gives -250, "12x" gives
    // 12 and an empty text gives 0.
    std::int64_t value = 0;
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Once the value reaches a hundredth of the 64-bit maximum, further digits are skipped, so the
    // multiplication by ten cannot overflow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < std::numeric_limits<std::int64_t>::max() / 100)
            value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

std::int32_t ClampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(),
                                                            std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), v)));
}

// Writes the lowest byte first whatever the machine's own byte order: 900000000 is 0x35A4E900 and
// goes out as 00 E9 A4 35.
void PutU32(std::uint8_t* at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Dead users are found too, so a partner who dies during the trade still counts as present until
// the entry leaves the user map.
CPlayerOther* User(std::int32_t id) { return OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(id, false) : nullptr; }

std::string OwnName() { return OwnPlayer ? OwnPlayer->m_szName : std::string(); }

} // namespace

// Inside a destructor the call resolves to this class's own Release, never to an override further
// down.
CSubProcPerTrade::~CSubProcPerTrade() { Release(); }

void CSubProcPerTrade::InitUI()
{
    MainProcHost& host = TheMainProcHost();
    // Both windows get a reference to this object and call back into it, so they must not outlive
    // it; the unique pointers see to that.
    m_pTradeWnd = host.MakePerTradeWindow(*this);
    m_pGoldDlg = host.MakeTradeGoldWindow(*this);
}

void CSubProcPerTrade::Release()
{
    m_pTradeWnd.reset();
    m_pGoldDlg.reset();
    m_szMessageKey.clear();
}

void CSubProcPerTrade::Send(std::initializer_list<std::uint8_t> bytes)
{
    ThePlayerHost().Send(bytes.begin(), static_cast<int>(bytes.size()));
}

void CSubProcPerTrade::MsgSend_PerTradeReq(std::int32_t targetId, std::uint8_t kind)
{
    // The packet carries only the low 16 bits of the id, low byte first: id 300 becomes 2C 01.
    const auto id = static_cast<std::uint16_t>(targetId);
    const std::uint8_t bytes[] = {Opcode, 0x01, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), kind};
    ThePlayerHost().Send(bytes, sizeof bytes);
}

void CSubProcPerTrade::CloseMessageBox()
{
    if (!m_szMessageKey.empty())
        TheMainProcHost().MessageBoxClose(m_szMessageKey);
    m_szMessageKey.clear();
}

void CSubProcPerTrade::EnterRequestSent(std::int32_t partnerId, const std::string& partnerName)
{
    // Only the local side of an own request is set up here; the packet itself is the separate
    // MsgSend_PerTradeReq. The key returned by the box is kept because CloseMessageBox needs it to
    // take the box down once an answer comes.
    m_eState = PERTRADE_REQUEST_SENT;
    m_iPartnerID = partnerId;
    m_szMessageKey = TheMainProcHost().MessageBoxPost(format_text_resource(3501, OwnName(), partnerName), "",
                                                      CUIMessageBox::STYLE_CANCEL,
                                                      CUIMessageBox::BEHAVIOR_PERSONAL_TRADE_FMT_WAIT);
    ResetTradeWindow();
}

void CSubProcPerTrade::ReceiveRequest(std::int32_t id)
{
    CPlayerOther* requester = User(id);
    if (!requester)
        return;
    m_iPartnerID = id;
    m_eState = PERTRADE_REQUEST_RECEIVED;
    m_szMessageKey = TheMainProcHost().MessageBoxPost(format_text_resource(3502, OwnName(), requester->m_szName), "",
                                                      CUIMessageBox::STYLE_YESNO,
                                                      CUIMessageBox::BEHAVIOR_PERSONAL_TRADE_PERMIT);
    ResetTradeWindow();
}

// Shared start of sent and received requests. The money texts must go back to "0" here, since
// ReturnOffers later adds the own text to the gold and an amount left from an earlier trade would
// be paid out again.
void CSubProcPerTrade::ResetTradeWindow()
{
    // Toggling would start the movement if it were off, so it is done only while continuous
    // movement is on and the character is in one of the walking or running states.
    if (OwnPlayer && OwnPlayer->m_bMoveContinous && OwnPlayer->m_eStateMove >= PSM_WALK
        && OwnPlayer->m_eStateMove <= PSM_WALK_BACKWARD)
        OwnPlayer->ToggleAutoMove();
    MainProcHost& host = TheMainProcHost();
    if (host.InventoryVisible())
        host.InventoryClose();
    host.LootWindowClose();
    if (!m_pTradeWnd)
        return;
    m_pTradeWnd->SetMoneyText(PerTradeWindow::Mine, "0");
    m_pTradeWnd->SetMoneyText(PerTradeWindow::Partner, "0");
    m_pTradeWnd->SetTradeButtonState(PerTradeWindow::Mine, PerTradeWindow::ButtonNormal);
    m_pTradeWnd->SetTradeButtonState(PerTradeWindow::Partner, PerTradeWindow::ButtonNormal);
}

bool CSubProcPerTrade::RefuseRequestWhileBusy() const
{
    if (m_eState == PERTRADE_IDLE)
        return false;
    ThePlayerHost().AddMessage(GetText(3504), kBlue);
    return true;
}

void CSubProcPerTrade::AcceptTrade(std::uint8_t who)
{
    if (who > 1)
        return;
    // Example: who 1 passes only in state 1. A second acceptance packet finds state 3 and stops
    // here.
    if (m_eState != (who == 0 ? PERTRADE_REQUEST_RECEIVED : PERTRADE_REQUEST_SENT)) {
        // Trading again would free the pane's borrowed bag and the offers.
        WriteLog("PerTrade - an acceptance in state {} ignored", int(m_eState));
        return;
    }
    // Only the user's own acceptance is sent; with who 1 the server has just reported the
    // partner's answer, so nothing goes back.
    if (who == 0)
        Send({Opcode, 0x02, 0x01});
    CloseMessageBox();
    EnterTrading();
}

void CSubProcPerTrade::CancelTrade(std::uint8_t reason)
{
    switch (reason) {
    case 0:
        Send({Opcode, 0x02, 0x00});
        EndTrade();
        break;
    case 1:
        if (m_eState != PERTRADE_REQUEST_SENT) {
            // Only the own request is answered so; ending a running trade here would keep the bag.
            WriteLog("PerTrade - a refusal in state {} ignored", int(m_eState));
            break;
        }
        ThePlayerHost().AddMessage(GetText(6311), kRed);
        EndTrade();
        break;
    case 2:
        Send({Opcode, 0x08});
        // The offers come back while the state still says that a trade runs; after EndTrade this
        // call would return at once and the offered gold and items would be lost to the display.
        ReturnOffers();
        EndTrade();
        break;
    default: break;
    }
}

void CSubProcPerTrade::EnterTrading()
{
    m_eState = PERTRADE_TRADING;
    if (m_pTradeWnd) {
        m_pTradeWnd->SetVisible(true);
        m_pTradeWnd->EnterPerTradeState();
    }
    MainProcHost& host = TheMainProcHost();
    if (host.SkillTreeVisible())
        host.SkillTreeClose();
}

void CSubProcPerTrade::BeginGoldEntry()
{
    // The count entry's pending move and a waiting offer share one record of what to undo, so a
    // second offer started now would overwrite the first one's.
    if (m_eState != PERTRADE_TRADING || m_bOfferWaiting || PendingMoveOf(WndKindPerTrade))
        return;
    m_eState = PERTRADE_GOLD_ENTRY;
    if (m_pGoldDlg)
        m_pGoldDlg->Open();
    if (m_pTradeWnd)
        m_pTradeWnd->PlayGoldSound();
}

void CSubProcPerTrade::GoldEntryOk(std::int32_t amount)
{
    if (m_eState != PERTRADE_GOLD_ENTRY || !OwnPlayer || m_bOfferWaiting)
        return;
    // The amount is checked against gold already lowered by earlier offers: with 1000 owned and
    // 300 offered, the next offer may be 700 at most.
    if (amount <= 0 || amount > OwnPlayer->m_iGold)
        return;
    // The gold leaves the own purse before the server answers. With 1000 gold and an offer of 300
    // the purse shows 700 and the money text rises by 300; a refusal uses m_iGoldOffered to
    // reverse both steps. Only the latest amount is remembered, which suffices because one offer
    // waits at a time.
    m_iGoldOffered = amount;
    OwnPlayer->m_iGold -= amount;
    TheMainProcHost().InventoryGoldUpdate();
    if (m_pTradeWnd) {
        m_pTradeWnd->ShowOwnGold(OwnPlayer->m_iGold);
        m_pTradeWnd->SetMoneyText(PerTradeWindow::Mine,
                                  std::to_string(MoneyOf(m_pTradeWnd->MoneyText(PerTradeWindow::Mine)) + amount));
    }
    MsgSend_Offer(kGoldPaneSlot, kGoldItemID, static_cast<std::uint32_t>(amount), OFFER_GOLD);
    m_eState = PERTRADE_TRADING;
    if (m_pGoldDlg)
        m_pGoldDlg->Close();
    if (m_pTradeWnd)
        m_pTradeWnd->PlayGoldSound();
}

void CSubProcPerTrade::MsgSend_Offer(std::uint8_t paneSlot, std::uint32_t itemId, std::uint32_t count, OfferKind kind)
{
    std::uint8_t offer[11] = {Opcode, 0x03, paneSlot};
    PutU32(offer + 3, itemId);
    PutU32(offer + 7, count);
    ThePlayerHost().Send(offer, sizeof offer);
    // This flag and m_bOfferWaiting are raised together and must fall together, in
    // ReceiveOfferResult or in SettleOutstanding; if the global one stayed up, the windows would
    // go on ignoring the mouse.
    g_WaitingForServer = true;
    m_eOfferKind = kind;
    m_bOfferWaiting = true;
}

void CSubProcPerTrade::GoldEntryCancel()
{
    m_eState = PERTRADE_TRADING;
    if (m_pGoldDlg) {
        m_pGoldDlg->ResetEdit();
        m_pGoldDlg->Close();
    }
    if (m_pTradeWnd)
        m_pTradeWnd->PlayGoldSound();
}

void CSubProcPerTrade::ConfirmTrade()
{
    if (m_eState != PERTRADE_TRADING)
        return;
    Send({Opcode, 0x05});
    if (m_pTradeWnd)
        m_pTradeWnd->SetTradeButtonState(PerTradeWindow::Mine, PerTradeWindow::ButtonDisabled);
    // State 6 blocks further gold entry and a second confirmation, yet ReturnOffers still accepts
    // it, so a trade that fails after confirming gives everything back.
    m_eState = PERTRADE_CONFIRMED;
}

void CSubProcPerTrade::SettleOutstanding()
{
    if (m_pTradeWnd)
        m_pTradeWnd->CloseCountEntry();
    if (!m_bOfferWaiting)
        return;
    m_bOfferWaiting = false;
    // A gold offer records no icon move, and a move pending at this moment may belong to another
    // window, so it is ended only when the trade window recorded it.
    if (PendingMoveOf(WndKindPerTrade))
        EndPendingMove();
    g_WaitingForServer = false;
}

void CSubProcPerTrade::EndTrade()
{
    // Runs again harmlessly after ReturnOffers or ClearTradeIcons: the waiting flag is already
    // down by then, so no pending move is touched a second time.
    SettleOutstanding();
    m_eState = PERTRADE_IDLE;
    if (m_pTradeWnd && m_pTradeWnd->IsVisible())
        m_pTradeWnd->SetVisible(false);
    CloseMessageBox();
    if (m_pGoldDlg && m_pGoldDlg->IsVisible()) {
        m_pGoldDlg->ResetEdit();
        m_pGoldDlg->Close();
    }
}

void CSubProcPerTrade::DeleteEntry(ItemSlot*& slot)
{
    if (!slot)
        return;
    if (m_pTradeWnd)
        m_pTradeWnd->RemoveIcon(*slot);
    FreeEntry(slot);
}

// Needs the trade window to exist. The parameter is a copy of the pointer, so the caller's offer
// slot still holds the entry afterwards and the caller has to clear it, or the entry would sit in
// two slots or dangle once removed.
void CSubProcPerTrade::ReturnToPane(ItemSlot* entry, int paneSlot)
{
    auto& pane = m_pTradeWnd->pane;
    // A slot that already holds this very entry counts as free. If slot 4 is taken by another
    // entry and slots 0 and 1 are full, the search settles on slot 2.
    if (paneSlot < 0 || paneSlot >= PerTradeWindow::PaneSlots || (pane[std::size_t(paneSlot)] && pane[std::size_t(paneSlot)] != entry)) {
        paneSlot = -1;
        for (int i = 0; i < PerTradeWindow::PaneSlots && paneSlot < 0; ++i)
            if (!pane[std::size_t(i)])
                paneSlot = i;
    }
    if (paneSlot < 0) {
        DeleteEntry(entry);
        return;
    }
    pane[std::size_t(paneSlot)] = entry;
    m_pTradeWnd->PlaceOnPane(*entry, paneSlot);
}

// Needs the trade window to exist. The caller stores the returned entry in a pane or offer slot,
// which then owns it until DeleteEntry frees it.
ItemSlot* CSubProcPerTrade::NewEntry(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, std::int32_t count,
                                     std::int32_t durability, bool broken)
{
    ItemSlot* entry = ItemSlot::Make(basic, ext, count, durability);
    m_pTradeWnd->CreateIcon(*entry, broken);
    return entry;
}

void CSubProcPerTrade::ReturnOffers()
{
    // Before a trade has begun there is nothing to give back, and after it has ended the money
    // text may still show the old amount; without this check a late call would add it to the gold
    // again.
    if (m_eState != PERTRADE_TRADING && m_eState != PERTRADE_GOLD_ENTRY && m_eState != PERTRADE_CONFIRMED)
        return;
    SettleOutstanding();
    if (!m_pTradeWnd)
        return;
    PerTradeWindow& w = *m_pTradeWnd;
    // The own money text is the sum of the accepted gold offers and the one still waiting, so
    // adding it once restores all of them: 700 gold and a text of "300" give 1000.
    if (OwnPlayer)
        OwnPlayer->m_iGold = ClampToInt32(OwnPlayer->m_iGold + MoneyOf(w.MoneyText(PerTradeWindow::Mine)));
    for (int i = 0; i < PerTradeWindow::OfferSlots; ++i) {
        ItemSlot*& offer = w.myOffers[std::size_t(i)];
        if (!offer)
            continue;
        const int origin = w.paneOrigin[std::size_t(i)];
        ItemSlot* home = origin >= 0 && origin < PerTradeWindow::PaneSlots ? w.pane[std::size_t(origin)] : nullptr;
        // A split stack is joined again: with 5 left in the pane and 3 offered, the pane entry
        // becomes 8 and the offer's entry is removed. A single item, or a stack whose pane slot is
        // now empty, moves back as the entry it is.
        if (IsCountable(offer->basic) && home && home != offer) {
            home->count = ClampToInt32(std::int64_t(home->count) + offer->count);
            DeleteEntry(offer);
        } else {
            ReturnToPane(offer, origin);
        }
        // ReturnToPane leaves this slot pointing at the entry the pane now owns, so it must be
        // emptied here.
        offer = nullptr;
    }
    for (ItemSlot*& entry : w.partnerOffers)
        DeleteEntry(entry);
    w.LeavePerTradeState();
}

// Unlike ReturnOffers, nothing goes back to the pane or the purse: the server's result has already
// set the new gold and delivered the received items.
void CSubProcPerTrade::ClearTradeIcons()
{
    SettleOutstanding();
    if (!m_pTradeWnd)
        return;
    for (ItemSlot*& entry : m_pTradeWnd->myOffers)
        DeleteEntry(entry);
    for (ItemSlot*& entry : m_pTradeWnd->partnerOffers)
        DeleteEntry(entry);
    m_pTradeWnd->LeavePerTradeState();
}

void CSubProcPerTrade::ReceiveOfferResult(std::uint8_t result)
{
    if (!m_bOfferWaiting) {
        WriteLog("PerTrade - an offer result {} with no offer waiting ignored", result);
        return;
    }
    // Both flags fall whatever the result, so the mouse works again and a repeated result is
    // ignored by the check above.
    m_bOfferWaiting = false;
    g_WaitingForServer = false;
    // Only an item move the trade window recorded is the trade's to settle; another window's stays.
    const bool ownMove = PendingMoveOf(WndKindPerTrade);
    if (result != 0) {
        if (ownMove)
            EndPendingMove();
        return;
    }
    if (m_eOfferKind == OFFER_GOLD) {
        if (!OwnPlayer)
            return;
        // The reverse of GoldEntryOk: 700 gold and a text of "300" with 300 refused become 1000
        // and "0".
        OwnPlayer->m_iGold = ClampToInt32(std::int64_t(OwnPlayer->m_iGold) + m_iGoldOffered);
        TheMainProcHost().InventoryGoldUpdate();
        if (m_pTradeWnd) {
            m_pTradeWnd->ShowOwnGold(OwnPlayer->m_iGold);
            m_pTradeWnd->SetMoneyText(PerTradeWindow::Mine,
                                      std::to_string(MoneyOf(m_pTradeWnd->MoneyText(PerTradeWindow::Mine)) - m_iGoldOffered));
        }
        return;
    }
    // An item offer: the move the item windows recorded before they sent it. Without one (or with slots the
    // trade window does not have) there is nothing to undo.
    ItemSlot* moved = PendingIconMove.moved;
    // The move went from a pane slot to an offer slot, so p indexes the pane and o the own offers.
    // They are copied out before EndPendingMove ends the record.
    const int p = PendingIconMove.movedFrom.slot, o = PendingIconMove.movedTo.slot;
    if (!ownMove || !m_pTradeWnd || p < 0 || p >= PerTradeWindow::PaneSlots || o < 0 || o >= PerTradeWindow::OfferSlots)
        return;
    EndPendingMove();
    PerTradeWindow& w = *m_pTradeWnd;
    ItemSlot*& offer = w.myOffers[std::size_t(o)];
    // A single item is moved as a whole, so its entry itself returns. The offer slot is emptied
    // only if it still holds that entry.
    if (!IsCountable(moved->basic)) {
        ReturnToPane(moved, p);
        if (offer == moved)
            offer = nullptr;
        return;
    }
    // For a stack only the count of this offer is undone. With 10 in the pane and 4 offered, the
    // pane holds 6; a refusal brings it to 10 and lowers the offer by 4. An offer slot that
    // earlier held 3 of them keeps those 3.
    const std::int32_t c = w.movingCount;
    ItemSlot*& home = w.pane[std::size_t(p)];
    if (!home) {
        // The whole stack had left the pane, so a fresh entry takes its place. It is filled from
        // moved before the offer is reduced below, since the entry removed there can be moved
        // itself.
        auto* entry = new ItemSlot;
        entry->basic = moved->basic;
        entry->ext = moved->ext;
        entry->iconFile = moved->iconFile;
        entry->durability = moved->durability;
        entry->count = c;
        w.CreateIcon(*entry, false);
        home = entry;
        w.PlaceOnPane(*entry, p);
    } else {
        home->count = ClampToInt32(std::int64_t(home->count) + c);
    }
    if (offer) {
        offer->count -= c;
        if (offer->count <= 0)
            DeleteEntry(offer);
    }
}

void CSubProcPerTrade::ReceivePartnerOffer(std::uint32_t itemId, std::uint32_t count, std::int16_t durability)
{
    if (!m_pTradeWnd)
        return;
    PerTradeWindow& w = *m_pTradeWnd;
    if (itemId == kGoldItemID) {
        // The server reports each gold offer by itself, so amounts add up: "100" followed by an
        // offer of 50 shows "150".
        w.SetMoneyText(PerTradeWindow::Partner, std::to_string(MoneyOf(w.MoneyText(PerTradeWindow::Partner)) + count));
        return;
    }
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(itemId, basic, ext))
        return;
    const bool countable = IsCountable(basic);
    if (countable) {
        // A stack offered in several parts gathers in one slot, matched by the basic row alone.
        // Single items skip this, so two alike take two slots.
        for (ItemSlot* entry : w.partnerOffers)
            if (entry && entry->basic && entry->basic->dwID == basic->dwID) {
                entry->count = ClampToInt32(std::int64_t(entry->count) + count);
                return;
            }
    }
    for (int i = 0; i < PerTradeWindow::OfferSlots; ++i) {
        ItemSlot*& slot = w.partnerOffers[std::size_t(i)];
        if (slot)
            continue;
        // Only single items show the broken overlay; stacks carry no wear.
        slot = NewEntry(basic, ext, countable ? ClampToInt32(count) : 1, durability, !countable && durability == 0);
        w.PlaceOnPartnerSlot(*slot, i);
        return;
    }
}

void CSubProcPerTrade::ReceiveTradeItem(std::uint8_t paneSlot, std::uint32_t itemId, std::int16_t count,
                                        std::int16_t durability)
{
    if (!m_pTradeWnd || paneSlot >= PerTradeWindow::PaneSlots)
        return;
    ItemSlot*& slot = m_pTradeWnd->pane[paneSlot];
    // The received count is added to a stack of the same item and capped at its maximum: 95 plus
    // 10 with a maximum of 99 gives 99.
    if (slot && slot->ItemID() == itemId && IsCountable(slot->basic)) {
        slot->count = std::int32_t(std::min<std::int64_t>(std::int64_t(slot->count) + count, MaxCountOf(slot->basic)));
        return;
    }
    // Whatever else lies in the slot gives way to the server's item. If the tables do not know the
    // id, the slot stays empty.
    DeleteEntry(slot);
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(itemId, basic, ext))
        return;
    slot = NewEntry(basic, ext, count, durability, durability == 0);
    m_pTradeWnd->PlaceOnPane(*slot, paneSlot);
}

void CSubProcPerTrade::ReceiveTradeFailed()
{
    // The two lines appear only while the partner is still in the user map; the offers return
    // either way.
    if (User(m_iPartnerID)) {
        ThePlayerHost().AddMessage(GetText(6071), kWhite);
        ThePlayerHost().AddMessage(GetText(1708), kRed);
    }
    ReturnOffers();
    EndTrade();
}

void CSubProcPerTrade::PartnerCancelled()
{
    if (CPlayerOther* partner = User(m_iPartnerID))
        ThePlayerHost().AddMessage(format_text_resource(6072, partner->m_szName), kRed);
    ReturnOffers();
    EndTrade();
}

void CSubProcPerTrade::RequestReceived(std::int32_t id)
{
    MainProcHost& host = TheMainProcHost();
    // The shop first: with both open (they shut each other out, so hardly) only the shop is left.
    if (host.NpcShopOpen() || host.WareHouseOpen()) {
        if (host.NpcShopOpen())
            host.NpcShopClose();
        else
            host.WareHouseClose();
        CancelTrade(0);
        return;
    }
    if (host.InventoryVisible())
        host.InventoryClose();
    if (RefuseRequestWhileBusy())
        return;
    host.HideNpcMenus();
    ReceiveRequest(id);
}

void CSubProcPerTrade::TradeCompleted(Packet& packet)
{
    // One listed item: u8 pane slot, u32 id, i16 count, i16 durability.
    constexpr std::size_t kItemBytes = 9;
    const std::uint32_t gold = packet.ReadUInt32();
    const std::int16_t n = packet.ReadInt16();
    // The server sends the final total, which replaces the own gold, so the amounts taken off
    // while offering need no correction.
    if (OwnPlayer)
        OwnPlayer->m_iGold = ClampToInt32(gold);
    MainProcHost& host = TheMainProcHost();
    host.InventoryGoldUpdate();
    // The count comes from the server; the packet's end bounds it. Each item reads count, then durability,
    // as the test server writes them.
    for (int i = 0; i < n && packet.Remaining() >= kItemBytes; ++i) {
        const std::uint8_t slot = packet.ReadUInt8();
        const std::uint32_t id = packet.ReadUInt32();
        const std::int16_t count = packet.ReadInt16();
        const std::int16_t durability = packet.ReadInt16();
        ReceiveTradeItem(slot, id, count, durability);
    }
    // The received items went into the pane first, while the window was still in its trade state;
    // ClearTradeIcons makes it leave that state.
    ClearTradeIcons();
    EndTrade();
    host.UpdateSkillDisableChecks();
}

void CSubProcPerTrade::MsgRecv_PerTrade(Packet& packet)
{
    switch (packet.ReadUInt8()) {
    case 0x01: RequestReceived(packet.ReadInt16()); break;
    case 0x02: {
        const std::uint8_t result = packet.ReadUInt8();
        if (result == 0)
            CancelTrade(1);
        else if (result == 1)
            AcceptTrade(1);
        break;
    }
    case 0x03: ReceiveOfferResult(packet.ReadUInt8()); break;
    case 0x04: {
        // Id and count are read into locals because C++ does not fix the order in which arguments
        // are evaluated; three reads inside the call could take the fields in the wrong order.
        const std::uint32_t id = packet.ReadUInt32();
        const std::uint32_t count = packet.ReadUInt32();
        ReceivePartnerOffer(id, count, packet.ReadInt16());
        break;
    }
    case 0x06:
        if (m_pTradeWnd)
            m_pTradeWnd->SetTradeButtonState(PerTradeWindow::Partner, PerTradeWindow::ButtonDisabled);
        break;
    case 0x07:
        if (packet.ReadUInt8() == 1)
            TradeCompleted(packet);
        else
            ReceiveTradeFailed();
        break;
    case 0x08: PartnerCancelled(); break;
    default: break; // 0x05 and unknown sub-opcodes
    }
}
