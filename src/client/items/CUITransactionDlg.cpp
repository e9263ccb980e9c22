/*
 * Turns a merchant's trade id into stock pages and turns icon drags between stock and pane into
 * buy, sell and move requests. An accepted drop is recorded in the shared PendingIconMove; a
 * countable item then waits for the count entry and a single item on sale for the confirmation.
 * The pane changes before the server answers, so ReceiveResultFromServer needs that record to keep
 * or undo the change. EnterTransactionState has to run before any trade, since it sets the trade
 * id, the stock and the pane.
 */
#include "client/items/CUITransactionDlg.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMsgBoxOkCancel.h"

#include <vector>

namespace {

constexpr std::uint8_t kOpcode = 0x21;
// Handed to the message box when it is shown and compared in OnChildDialogResult, so that a result
// with another code is ignored.
constexpr int kSaleConfirmation = 1;

} // namespace

CUITransactionDlg::CUITransactionDlg() : CUIPagedStoreWnd(WndKindNpcShop, kPages, -1, true) {}

CUITransactionDlg::~CUITransactionDlg() { FreeStock(); }

void CUITransactionDlg::Release()
{
    FreeStock();
    m_iTradeId = -1;
    // InitIconWnd creates a box only while this pointer is null, so clearing it lets the dialog be
    // initialised again after a release.
    m_pMsgBox = nullptr;
    CUIPagedStoreWnd::Release();
}

void CUITransactionDlg::FreeStock()
{
    for (auto& page : stock)
        FreeEntries(page);
}

bool CUITransactionDlg::Load(File& file) { return CR4UIWndBase::Load(file); }

CR4UIString* CUITransactionDlg::WeightText() const { return FindChildString("text_weight"); }

void CUITransactionDlg::InitIconWnd(UIWndKind kind)
{
    CUIPagedStoreWnd::InitIconWnd(kind);
    // A repeated call keeps the box it already has; only the index and the gold text below are
    // done again.
    if (!m_pMsgBox) {
        m_pMsgBox = new CUIMsgBoxOkCancel();
        m_pMsgBox->Init(this);
        const std::string file = NationLayout(kOkCancelLayout);
        if (!file.empty())
            m_pMsgBox->LoadFromFile(file);
        const UIRect& r = m_rcRegion;
        // Centres the box on the window and lifts it by 80 pixels. With a window from 100 to 700
        // across and a box 200 wide, the left edge is 400 - 100 = 300. The layout is loaded before
        // this because the box's width and height are used here.
        m_pMsgBox->SetPos((r.left + r.right) / 2 - m_pMsgBox->Region().Width() / 2,
                          (r.top + r.bottom) / 2 - m_pMsgBox->Region().Height() / 2 - 80);
        m_pMsgBox->SetVisibleQuiet(false);
    }
    // Done at initialisation so that the first shop opened does not have to wait for the pass over
    // the whole item table.
    IndexStock();
    if (CR4UIString* gold = FindChildString("string_item_name"))
        gold->SetString("0");
}

// Image i belongs to kind i + 1, so a kind of 1 to 3 shows one picture and hides the other two,
// and 0 hides all three. An image the layout lacks is skipped.
void CUITransactionDlg::SetNPCPicture(std::uint8_t kind)
{
    const char* ids[] = {"img_blacksmith", "img_store", "img_inn"};
    for (int i = 0; i < 3; ++i)
        if (CR4UIImage* image = FindChildImage(ids[i]))
            image->SetVisibleQuiet(kind == i + 1);
}

void CUITransactionDlg::GoldUpdate()
{
    if (CR4UIString* gold = FindChildString("string_item_name"))
        gold->SetString(CGameBase::FormatThousands(OwnGold()));
}

namespace {

// The item table's rows by trade group, in key order; built once for each load of the table.
struct StockIndex {
    const void* table = nullptr;
    std::uint64_t generation = 0;
    std::array<std::vector<const __TABLE_ITEM_BASIC*>, 256> byGroup;
};

// The index holds pointers into the table's rows, so it is valid only for the load it was built
// from. A changed table address or generation triggers a rebuild, and callers must not keep the
// row pointers across a load of the table.
const std::vector<const __TABLE_ITEM_BASIC*>& RowsOfGroup(std::uint8_t group)
{
    static StockIndex index;
    const CR4TableBase<__TABLE_ITEM_BASIC>& table = Tables().ItemBasic;
    if (index.table != &table || index.generation != table.Generation()) {
        // Without this, a rebuild would append the new rows behind pointers from the previous
        // load.
        for (auto& rows : index.byGroup)
            rows.clear();
        for (const auto& [key, row] : table.Rows())
            index.byGroup[TableCol::ItemTradeGroup(row)].push_back(&row);
        index.table = &table;
        index.generation = table.Generation();
    }
    return index.byGroup[group];
}

} // namespace

// Only the side effect matters: asking for group 0 fills the index for all 256 groups, and the
// returned rows are dropped.
void CUITransactionDlg::IndexStock() { RowsOfGroup(0); }

// Fills the pages in item key order. Trade id 122005 splits into group 122 and extension 5, and a
// row of group 122 is offered only if its extension table has an entry 5. The slots are
// overwritten without freeing what they hold, so FreeStock must have run before.
void CUITransactionDlg::BuildStock()
{
    const std::int32_t group = m_iTradeId / 1000, extId = m_iTradeId % 1000;
    if (group < 0 || group > 255)
        return; // no row carries such a trade group
    GameTables& tables = Tables();
    int page = 0, slot = 0;
    for (const __TABLE_ITEM_BASIC* row : RowsOfGroup(std::uint8_t(group))) {
        // The page turn is checked before a row is placed: after slot 23 the next row looks at
        // slot 0 of the following page. After 12 * 24 = 288 entries the loop ends and the
        // remaining rows are not offered.
        if (slot >= kSlotsPerPage) {
            if (++page >= kPages)
                break;
            slot = 0;
        }
        // The row's own index selects the extension table, so it is checked before the array is
        // accessed. A skipped row does not advance the slot and leaves no gap on the page.
        if (row->byExtIndex >= GameTables::ItemExtCount)
            continue;
        const __TABLE_ITEM_EXT* ext = tables.ItemExt[row->byExtIndex].Find(std::uint32_t(extId));
        if (!ext) {
            WriteLog("CUITransactionDlg::EnterTransactionState - Invalid Item ID : {}, {}", group, extId);
            continue;
        }
        stock[std::size_t(page)][std::size_t(slot++)] = ItemSlot::Make(row, ext, 1, FreshDurability(row, ext));
    }
}

// The order counts. The trade id is stored before BuildStock reads it, and the old stock and pane
// are freed before they are filled. LendBag must come after FreeEntries(pane), or the player's own
// bag entries would be freed.
void CUITransactionDlg::EnterTransactionState(std::int32_t tradeId)
{
    if (ClosingOnReply())
        FinishLeaving(); // the pane of the last visit goes back before the bag is taken again
    m_iTradeId = tradeId;
    SetVisible(true);
    MainProcHost& host = TheMainProcHost();
    if (host.SkillTreeVisible())
        host.SkillTreeClose();
    FreeStock();
    FreeEntries(pane);
    BuildStock();
    InitIconUpdate();
    ShowPage(0);
    LendBag(pane, *this, AreaTypeStorePane);
    GoldUpdate();
    const std::int32_t group = tradeId / 1000;
    // Trade groups 122 and 222 show the blacksmith and other groups the store; the inn picture is
    // not chosen here.
    SetNPCPicture(group == 122 || group == 222 ? 1 : 2);
}

void CUITransactionDlg::LeaveTransactionState() { LeaveStore(); }

// The count entry is shared with other windows, so it is closed only when it was opened for the
// shop. With the confirmation showing and no reply awaited, the pending sale is dropped. A request
// already sent keeps its record, because the reply needs it to restore the pane.
void CUITransactionDlg::CloseCountEntry()
{
    if (CountableItemEditDlg && CountableItemEditDlg->IsOpen() && CountableItemEditDlg->WndKind() == WndKindNpcShop)
        CountableItemEditDlg->SetVisibleQuiet(false, true);
    if (m_pMsgBox && m_pMsgBox->IsVisible()) {
        m_pMsgBox->SetVisibleQuiet(false);
        if (PendingMoveOf(WndKindNpcShop) && !g_WaitingForServer)
            EndPendingMove();
    }
}

void CUITransactionDlg::SetVisible(bool show)
{
    if (!show)
        CloseCountEntry();
    SetVisibleWithRules(this, show);
}

void CUITransactionDlg::SetVisibleQuiet(bool show, bool restore, bool applyRules)
{
    if (!show && restore && m_bVisible) {
        CloseCountEntry();
        // Calls the base version directly: going through this override again would enter the same
        // branch while the window still counts as visible.
        CR4UIWndBase::SetVisibleQuiet(false, restore, applyRules);
        LeaveStore();
        if (m_pTooltip)
            m_pTooltip->SetVisibleQuiet(false);
        return;
    }
    CR4UIWndBase::SetVisibleQuiet(show, restore, applyRules);
}

// A drag under way is put back first, because GetAreaOfEntry searches only the current stock page
// and would not find the dragged entry after the turn.
void CUITransactionDlg::TurnPage(int delta)
{
    if (m_eState == UI_STATE_ICON_MOVING)
        IconRestore();
    SetState(UI_STATE_COMMON_NONE);
    ClearIconHighlights();
    ShowPage(m_iPage + delta);
}

// Compares addresses and not item ids, so a stock entry and an equal item in the pane are told
// apart. Null is turned away first, since it would match the first empty slot.
std::uint8_t CUITransactionDlg::GetAreaOfEntry(const ItemSlot* entry) const
{
    if (!entry)
        return IconAreaNone;
    for (const ItemSlot* e : stock[std::size_t(m_iPage)])
        if (e == entry)
            return IconAreaStore;
    for (const ItemSlot* e : pane)
        if (e == entry)
            return IconAreaStorePane;
    return IconAreaNone;
}

UIRect CUITransactionDlg::GetDragRect(const UIPoint& point) { return DragRect(AreaTypeStore, point); }

CR4UIBase* CUITransactionDlg::ModalChild() const { return m_pMsgBox; }

bool CUITransactionDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    // A button the layout lacks gives null, which cannot equal the sender checked above. A handled
    // press still goes on to ReceiveIconMessage, whose answer is the one returned.
    if (code == UIMSG_PRESSED) {
        if (sender == FindChildButton("btn_close"))
            LeaveTransactionState();
        else if (sender == FindChildButton("btn_page_up"))
            TurnPage(-1);
        else if (sender == FindChildButton("btn_page_down"))
            TurnPage(+1);
    }
    return ReceiveIconMessage(sender, code);
}

// The last digit of the extension id is the level: extension 37 adds "(+7)". A digit of 0 means
// level 10 for grade 5, so 40 adds "(+10)" there and nothing for other grades. Grade 4 entries
// take their whole name from the extension row and get no suffix.
std::string CUITransactionDlg::SaleName(const ItemSlot& entry)
{
    if (entry.ext && TableCol::ExtGrade(*entry.ext) == 4)
        return TableCol::ExtName(*entry.ext);
    std::string name = entry.basic ? std::string(TableCol::ItemName(*entry.basic)) : std::string();
    const std::uint32_t extId = entry.ext ? entry.ext->dwID : 0;
    int level = int(extId % 10);
    if (level == 0 && entry.ext && TableCol::ExtGrade(*entry.ext) == 5)
        level = 10;
    if (level != 0)
        name += "(+" + std::to_string(level) + ")";
    return name;
}

void CUITransactionDlg::SendBuyRequest(std::uint32_t itemId, std::uint8_t paneSlot, std::int16_t count)
{
    SendRequest(PacketWriter(kOpcode).U8(0x01).U32(std::uint32_t(m_iTradeId)).U16(std::uint16_t(NpcId)).U32(itemId)
                    .U8(paneSlot).I16(count));
}

void CUITransactionDlg::SendSellRequest(std::uint32_t itemId, std::uint8_t paneSlot, std::int16_t count)
{
    SendRequest(PacketWriter(kOpcode).U8(0x02).U32(itemId).U8(paneSlot).I16(count));
}

// Returns true only for a move inside the pane, where the icon stays at its new place. A buy or a
// sale returns false even when it goes ahead. Refusals after BeginPendingMove end the pending
// move, so that no record is left of a move that will not happen.
bool CUITransactionDlg::ReceiveIconDrop(ItemSlot* entry, const UIPoint& point)
{
    const __SelectedIconInfo s = SelectedIconInfo;
    if (!m_bVisible || !entry || s.pos.wndKind != WndKindNpcShop
        || (s.pos.area != IconAreaStore && s.pos.area != IconAreaStorePane))
        return false;
    const StoreTarget at = StoreTargetAt(*this, point);
    const std::uint8_t target = at.area;
    const int c = at.slot;
    if (target == IconAreaNone || (s.pos.area == IconAreaStore && target == IconAreaStore))
        return false;
    if (!BeginPendingMove(entry, s.pos))
        return false;
    SelectedIconInfo.entry = entry;
    // The target slot starts at -1 and is filled in once a receiving slot is known; until then
    // PendingBuy reports no buy.
    PendingIconMove.movedTo = {WndKindNpcShop, target, -1};
    const __TABLE_ITEM_BASIC* basic = entry->basic;

    if (s.pos.area == IconAreaStore) { // buy
        if (IsCountable(basic)) {
            // An equal stack already in the pane receives the units wherever the icon was dropped.
            // Failing that the dropped-on slot is used if it is free, else the first free one.
            int slot = FindSameItem(pane, *entry);
            if (slot < 0)
                slot = pane[std::size_t(c)] ? FindEmpty(pane) : c;
            if (slot < 0) {
                EndPendingMove();
                return false;
            }
            PendingIconMove.movedTo.slot = slot;
            // Nothing has been sent yet, so no reply is awaited; AcceptBuyCount sets the flag when
            // the request goes out.
            g_WaitingForServer = false;
            if (CountableItemEditDlg)
                CountableItemEditDlg->Open(WndKindNpcShop, CCountableItemEditDlg::kContextToPlayer, false, false);
            return false;
        }
        const std::int64_t price = basic ? TableCol::ItemPrice(*basic) : 0;
        const std::int64_t weight = basic ? TableCol::ItemWeight(*basic) : 0;
        if (OwnGold() < price || OverWeightLimit(weight)) {
            // Gold is tested first, so a buyer short of gold who would also be overloaded gets
            // text 1702 and not 2601.
            ItemRefusal(OwnGold() < price ? 1702 : 2601);
            EndPendingMove();
            return false;
        }
        const int slot = pane[std::size_t(c)] ? FindEmpty(pane) : c;
        if (slot < 0) {
            EndPendingMove();
            return false;
        }
        PendingIconMove.movedTo.slot = slot;
        SendBuyRequest(entry->ItemID(), std::uint8_t(slot), std::int16_t(entry->count));
        // The stock entry stays in the shop and the pane gets an entry of its own with count 1,
        // ahead of the reply. A refusal finds it again through movedTo.slot and frees it.
        pane[std::size_t(slot)] = NewEntryLike(*entry, 1, *this, AreaTypeStorePane, slot);
        return false; // the stock icon goes back to its slot
    }

    if (target == IconAreaStorePane) { // move inside the pane
        SwapInPane(*this, pane, s.pos.slot, c, WndKindNpcShop, AreaTypeStorePane);
        SendRequest(PacketWriter(kOpcode).U8(0x03).U32(entry->ItemID()).U8(std::uint8_t(s.pos.slot)).U8(std::uint8_t(c)));
        return true;
    }

    // sell
    g_WaitingForServer = false;
    // A sale is only prepared here. AcceptSellCount or OnChildDialogResult sends the request and
    // sets the waiting flag.
    if (IsCountable(basic)) {
        if (CountableItemEditDlg)
            CountableItemEditDlg->Open(WndKindNpcShop, CCountableItemEditDlg::kContextFromPlayer, false, false);
        return false;
    }
    if (m_pMsgBox) {
        if (CR4UIString* text = m_pMsgBox->TextMessage())
            text->SetString(format_text_resource(11500, SaleName(*entry)));
        m_pMsgBox->ShowAsChildDialog(kSaleConfirmation, this);
    }
    return false;
}

// PendingSell is asked again because the bag may have been replaced while the box was open; it
// also ensures that the slot is in range and holds the recorded entry. On OK the icon is hidden
// but the entry kept, so that a refusal can show it again. Results other than 1 and 2 leave the
// sale pending.
void CUITransactionDlg::OnChildDialogResult(int code, int result)
{
    if (code != kSaleConfirmation || !PendingSell())
        return;
    if (result == 1) {
        const int slot = PendingIconMove.movedFrom.slot;
        ItemSlot* entry = pane[std::size_t(slot)];
        g_WaitingForServer = true;
        if (entry->icon)
            entry->icon->SetVisibleQuiet(false);
        SendSellRequest(entry->ItemID(), std::uint8_t(slot), std::int16_t(PendingIconMove.moved->count));
    } else if (result == 2) {
        EndPendingMove();
    }
}

bool CUITransactionDlg::PendingBuy() const
{
    const __PendingIconMove& m = PendingIconMove;
    return PendingMoveOf(WndKindNpcShop) && m.movedFrom.area == IconAreaStore && m.movedTo.slot >= 0
        && m.movedTo.slot < kPaneSlots;
}

// The recorded pointer is only compared, not followed. If the pane slot no longer holds that
// entry, the sale counts as gone, and callers may use the slot without further checks once this
// returns true.
bool CUITransactionDlg::PendingSell() const
{
    const __PendingIconMove& m = PendingIconMove;
    return PendingMoveOf(WndKindNpcShop) && m.movedFrom.area == IconAreaStorePane && m.movedFrom.slot >= 0
        && m.movedFrom.slot < kPaneSlots && pane[std::size_t(m.movedFrom.slot)] == m.moved;
}

// The checks come before the pane is touched, so a refused count leaves the pane and the pending
// move as they were.
void CUITransactionDlg::AcceptBuyCount(std::int32_t n)
{
    if (!PendingBuy())
        return;
    const ItemSlot& item = *PendingIconMove.moved;
    const __TABLE_ITEM_BASIC* basic = item.basic;
    if (!basic)
        return;
    // Prices and weights of large counts in 64 bits: a product must not wrap past a check.
    const std::int64_t price = TableCol::ItemPrice(*basic), weight = TableCol::ItemWeight(*basic);
    const std::int64_t count = n;
    switch (TableCol::ItemCountKind(*basic)) {
    case 0:
    case 4:
        if (OverWeightLimit(weight))
            return ItemRefusal(2601);
        break;
    case 1:
    case 3: {
        const bool small = TableCol::ItemCountKind(*basic) == 3;
        // Kind 3 stacks hold up to 500 and kind 1 stacks up to 9999: asking for 600 of kind 3
        // gives text 1705, while 600 of kind 1 passes this check.
        const std::int64_t limit = small ? 500 : 9999;
        if (n <= 0)
            return;
        if (count > limit)
            return ItemRefusal(small ? 1705 : 1701);
        if (count + item.count > limit)
            return ItemRefusal(small ? 1706 : 1703);
        // For example, 3000 units at 1,000,000 each cost 3,000,000,000, which is beyond a signed
        // 32-bit value but compares correctly here.
        if (count * price > OwnGold())
            return ItemRefusal(1702);
        if (OverWeightLimit(count * weight))
            return ItemRefusal(2601);
        break;
    }
    default: break;
    }
    g_WaitingForServer = true;
    const int slot = PendingIconMove.movedTo.slot;
    ItemSlot*& receiving = pane[std::size_t(slot)];
    // The units are added ahead of the reply, and a refusal takes the same number off again: 30
    // held plus 20 bought shows 50, and a refusal returns it to 30.
    if (receiving)
        receiving->count += n;
    else
        receiving = NewEntryLike(item, n, *this, AreaTypeStorePane, slot);
    SendBuyRequest(item.ItemID(), std::uint8_t(slot), std::int16_t(n));
    PlayItemSound(basic);
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

// Selling part of a stack lowers the count at once, while selling all of it only hides the icon.
// The reply tells the two apart by the icon: of 50 units, selling 20 leaves 30 visible, selling 50
// leaves 50 hidden.
void CUITransactionDlg::AcceptSellCount(std::int32_t n)
{
    if (!PendingSell())
        return;
    const int slot = PendingIconMove.movedFrom.slot;
    ItemSlot* entry = pane[std::size_t(slot)];
    if (n < 1 || n > entry->count)
        return;
    g_WaitingForServer = true;
    if (entry->count == n) {
        if (entry->icon)
            entry->icon->SetVisibleQuiet(false);
    } else {
        entry->count -= n;
    }
    SendSellRequest(entry->ItemID(), std::uint8_t(slot), std::int16_t(n));
    if (CountableItemEditDlg)
        CountableItemEditDlg->Close();
}

void CUITransactionDlg::ReceiveResultFromServer(std::uint8_t result, std::uint8_t subResult, std::int32_t gold)
{
    g_WaitingForServer = false;
    // The entered number is not stored in the pending move, so the count entry must still hold the
    // number of the request when the reply comes. Single items do not use it.
    const std::int32_t n = CountableItemEditDlg ? CountableItemEditDlg->GetCount() : 0;
    if (PendingSell()) {
        const int slot = PendingIconMove.movedFrom.slot;
        ItemSlot*& entry = pane[std::size_t(slot)];
        const bool countable = IsCountable(entry->basic);
        const bool shown = entry->icon && entry->icon->IsVisible();
        if (result == 1) {
            // A countable entry still visible was sold only in part and its rest stays; a hidden
            // stack or a single item is gone for good.
            if (!(countable && shown))
                FreeEntry(entry);
            if (OwnPlayer)
                OwnPlayer->m_iGold = gold;
            TheMainProcHost().InventoryGoldUpdate();
            GoldUpdate();
        } else {
            // Undoes AcceptSellCount: a part sale of 20 from 50 goes from 30 back to 50, and a
            // hidden whole stack is set to the n that was offered.
            if (countable)
                entry->count = shown ? entry->count + n : n;
            if (entry->icon)
                entry->icon->SetVisibleQuiet(true);
        }
    } else if (PendingBuy()) {
        ItemSlot*& entry = pane[std::size_t(PendingIconMove.movedTo.slot)];
        if (result == 1) {
            if (OwnPlayer)
                OwnPlayer->m_iGold = gold;
            TheMainProcHost().InventoryGoldUpdate();
            GoldUpdate();
        } else {
            if (entry && IsCountable(entry->basic)) {
                // A stack that existed before keeps its earlier units, while one created by this
                // buy drops to 0 and is freed.
                entry->count -= n;
                if (entry->count <= 0)
                    FreeEntry(entry);
            } else {
                FreeEntry(entry);
            }
            if (subResult == 4)
                ItemRefusal(1708);
        }
    } else {
        // No buy or sale waits (the own record replaced the bag meanwhile): the reply still states the gold.
        WriteLog("CUITransactionDlg::ReceiveResultFromServer - result {} with no buy or sale waiting", result);
        if (result == 1 && OwnPlayer) {
            OwnPlayer->m_iGold = gold;
            TheMainProcHost().InventoryGoldUpdate();
            GoldUpdate();
        }
        SettleReply();
        return;
    }
    EndPendingMove();
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
    SettleReply();
}
