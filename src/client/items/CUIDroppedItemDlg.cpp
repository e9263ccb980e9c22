/*
 * Shows the contents of one opened bundle in six slots and moves what the player picks into the
 * bag. Pressing an icon remembers its slot, and releasing on the same slot sends the request,
 * flags the slot and queues the pick-up. The reply arrives later in GetItemByIDToInventory, which
 * takes the matching pick-up off the queue, updates bag or gold and frees the loot entry. The
 * flags stop a second request for one slot, while the queue links replies to slots, so the two are
 * cleared at different moments. Entries are added without icons and get them in InitIconUpdate.
 */
#include "client/items/CUIDroppedItemDlg.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

namespace {

// When BuildItemFileNames returns this kind, a pick-up request names the item by its basic id
// alone, without the extension part.
constexpr std::uint8_t kResourceBasicIdOnly = 9;

void Info(const std::string& text) { ThePlayerHost().AddMessage(text, kItemInfoColor); }

// The integer division drops the last three digits, which hold the extension: 1234567 becomes
// 1234000, the key of the basic row.
const __TABLE_ITEM_BASIC* BasicOf(std::int32_t itemId)
{
    return Tables().ItemBasic.Find(std::uint32_t(itemId) / 1000 * 1000);
}

std::string ItemName(const __TABLE_ITEM_BASIC& basic) { return std::string(TableCol::ItemName(basic)); }

} // namespace

CUIDroppedItemDlg::CUIDroppedItemDlg() { m_bVisible = false; }

CUIDroppedItemDlg::~CUIDroppedItemDlg() { FreeEntries(items); }

// Entries, flags and queue go together, because each of them refers to slots of the bundle being
// dropped. Clearing the tooltip pointer lets a later InitIconWnd create a new one.
void CUIDroppedItemDlg::Release()
{
    FreeEntries(items);
    m_bRequested.fill(false);
    m_pickUps.clear();
    m_pTooltip = nullptr;
    CR4UIWndBase::Release();
}

void CUIDroppedItemDlg::InitIconWnd(UIWndKind kind)
{
    if (!m_pTooltip)
        m_pTooltip = CreateItemTooltip(this);
    CR4UIWndBase::InitIconWnd(kind);
    m_eType = UI_TYPE_ICON_WND; // the drop dispatch finds icon windows by their type
}

// The new entry is complete before the old one is freed, so a bad slot, an unknown id or an
// unnamed item leaves the slot as it was.
void CUIDroppedItemDlg::AddToItemTable(std::int32_t itemId, std::int32_t count, int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(std::uint32_t(itemId), basic, ext)) {
        WriteLog("CUIDroppedItemDlg::AddToItemTable - Invalidate ItemID : {}", itemId);
        return;
    }
    bool named = false;
    ItemSlot* entry = ItemSlot::Make(basic, ext, count, FreshDurability(basic, ext), &named);
    if (!named) {
        FreeEntry(entry);
        return;
    }
    FreeEntry(items[std::size_t(slot)]);
    items[std::size_t(slot)] = entry;
}

// The rows and the position are checked before the bag is touched, so a failed call keeps the
// entry that lies there.
void CUIDroppedItemDlg::AddToItemTableToInventory(std::int32_t itemId, std::int32_t count, int bagPosition)
{
    CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(std::uint32_t(itemId), basic, ext)) {
        WriteLog("CUIDroppedItemDlg::AddToItemTableToInventory - Invalidate ItemID : {}", itemId);
        return;
    }
    if (!inventory || bagPosition < 0 || bagPosition >= CUIInventory::kBagSlots)
        return;
    // Into the slot where the bag is now: a window's pane while one holds the bag.
    const BagLoan::Place place = inventory->bagLoan.Now();
    // A reference to the array element, so that freeing and assigning below change the bag itself
    // and not a local copy of the pointer.
    ItemSlot*& slot = (*place.slots)[std::size_t(bagPosition)];
    FreeEntry(slot);
    slot = ItemSlot::Make(basic, ext, count, FreshDurability(basic, ext));
    BagLoan::PlaceIcon(place, bagPosition);
    PlayItemSound(basic);
}

// Forgetting the grabbed slot as well keeps a press made on the old bundle from pairing with a
// release on the new one.
void CUIDroppedItemDlg::ClearItems()
{
    FreeEntries(items);
    m_bRequested.fill(false);
    m_pickUps.clear();
    m_iGrabbedSlot = -1;
}

// Must run after AddToItemTable has filled the slots, since those entries have no icon. The slot
// number doubles as the index of the loot area the icon is placed on.
void CUIDroppedItemDlg::InitIconUpdate()
{
    for (int i = 0; i < kSlots; ++i)
        if (ItemSlot* entry = items[std::size_t(i)]) {
            CreateEntryIcon(*entry, this);
            PlaceOnArea(*this, entry, AreaTypeLoot, i);
        }
}

// A null entry gives -1 instead of matching an empty slot, so the result of GetItemSlotByIcon can
// be passed in unchecked.
int CUIDroppedItemDlg::GetItemIndex(const ItemSlot* entry) const
{
    for (int i = 0; i < kSlots; ++i)
        if (entry && items[std::size_t(i)] == entry)
            return i;
    return -1;
}

ItemSlot* CUIDroppedItemDlg::GetItemSlotByIcon(CR4UIIcon* icon)
{
    for (ItemSlot* entry : items)
        if (icon && entry && entry->icon == icon)
            return entry;
    return nullptr;
}

// The slot must hold an entry with a basic row; both callers check this. Both ids are queued
// because a reply may name either: basic 1234000 with extension 5 is sent as 1234000 for the
// basic-only kind and as 1234005 otherwise.
void CUIDroppedItemDlg::RequestPickUp(int slot)
{
    const ItemSlot& entry = *items[std::size_t(slot)];
    std::string iconFile;
    std::uint8_t part = 0, plug = 0;
    // Called for its return value only; the file name, part and plug it fills in are not used
    // here.
    const int kind = CGameBase::BuildItemFileNames(entry.basic, entry.ext, nullptr, &iconFile, part, plug, -1);
    const std::uint32_t id = kind == kResourceBasicIdOnly ? entry.basic->dwID : entry.ItemID();
    SendRequest(PacketWriter(kOpcodeTake).U32(std::uint32_t(BundleId)).U32(id));
    m_bRequested[std::size_t(slot)] = true;
    m_pickUps.push_back({slot, id, entry.ItemID()});
}

// Searches from the front, so of two pick-ups of the same item the one asked for first is answered
// first. The slot is copied before the erase, which invalidates the iterator.
int CUIDroppedItemDlg::TakePickUp(std::uint32_t itemId)
{
    for (auto it = m_pickUps.begin(); it != m_pickUps.end(); ++it)
        if (itemId == 0 || it->itemId == itemId || it->fullId == itemId) {
            const int slot = it->slot;
            m_pickUps.erase(it);
            return slot;
        }
    return -1;
}

// Repeated calls walk through the bundle, because each request flags its slot. With slots 0 and 2
// filled, the first call asks for 0, the second for 2 and the third returns false.
bool CUIDroppedItemDlg::PickUpFirstItem()
{
    for (int i = 0; i < kSlots; ++i)
        if (items[std::size_t(i)] && items[std::size_t(i)]->basic && !m_bRequested[std::size_t(i)]) {
            RequestPickUp(i);
            return true;
        }
    return false;
}

bool CUIDroppedItemDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    // Only bits 16 to 19 choose the message; the other bits of the code are ignored.
    switch (code & 0xF0000) {
    case UIMSG_ICON_GRAB:
        // An icon that belongs to no slot leaves the remembered slot unchanged.
        if (const int slot = GetItemIndex(GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender))); slot >= 0)
            m_iGrabbedSlot = slot;
        break;
    case UIMSG_ICON_UP: {
        // The state is reset before the checks, so a release that leads to no request still ends
        // the press.
        SetState(UI_STATE_COMMON_NONE);
        ItemSlot* entry = GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender));
        if (!entry)
            break;
        if (!entry->basic || !Tables().ItemBasic.Find(entry->basic->dwID)) {
            WriteLog("CUIDroppedItemDlg::ReceiveMessage - UIMSG_ICON_UP - NULL Icon : {}", entry->basic ? entry->basic->dwID : 0);
            break;
        }
        // The entry was just found in items, so the index is valid and can be used on the flags
        // without a range check.
        const int slot = GetItemIndex(entry);
        if (slot == m_iGrabbedSlot && !m_bRequested[std::size_t(slot)])
            RequestPickUp(slot);
        break;
    }
    case UIMSG_ICON_DBLCLICK: SetState(UI_STATE_COMMON_NONE); break;
    default: break;
    }
    return true;
}

// The entries and the queue stay, so a reply to a request sent before closing still finds its
// slot. The flags are cleared even if the window was already hidden.
void CUIDroppedItemDlg::Close()
{
    if (m_bVisible)
        SetVisible(false);
    m_bRequested.fill(false);
}

// Showing and hiding both drop the flags, so after reopening each remaining item can be asked for
// again.
void CUIDroppedItemDlg::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    CR4UIWndBase::SetVisibleQuiet(show, second, applyRules);
    m_bRequested.fill(false);
}

// The cursor is stored even while the window is hidden, because Render places the tooltip by it.
std::uint32_t CUIDroppedItemDlg::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    m_ptCursor = current;
    return m_bVisible ? CR4UIBase::HandleMouse(flags, current, previous) : 0;
}

void CUIDroppedItemDlg::Render()
{
    if (!m_bVisible)
        return;
    // Icons are drawn first, then the counts, and the tooltip last so that it covers both. The
    // call also returns the highlighted icon, which selects the tooltip's entry.
    CR4UIIcon* highlighted = RenderIconChildren({*this, m_pTooltip, nullptr});
    for (int i = 0; i < kSlots; ++i)
        ShowCountString(GetChildStringByIndex(i), items[std::size_t(i)], nullptr);
    if (highlighted && m_pTooltip)
        if (const ItemSlot* entry = GetItemSlotByIcon(highlighted))
            m_pTooltip->DisplayTooltip(m_ptCursor.x, m_ptCursor.y, entry, false, false);
}

// The loot window takes no drops: the result is false in every case, and the window the drag came
// from is told to cancel it.
bool CUIDroppedItemDlg::ReceiveIconDrop(ItemSlot*, const UIPoint&)
{
    if (!m_bVisible)
        return false;
    const PlayWindows& w = TheMainProcHost().Windows();
    if (SelectedIconInfo.pos.wndKind == WndKindInventory && w.inventory)
        w.inventory->CancelIconDrop();
    else if (SelectedIconInfo.pos.wndKind == WndKindNpcShop && w.transaction)
        w.transaction->CancelIconDrop();
    return false;
}

// Out-of-range slots are ignored, so the -1 that TakePickUp returns for an unmatched reply can be
// passed straight in.
void CUIDroppedItemDlg::RemoveSlot(int slot)
{
    if (slot >= 0 && slot < kSlots)
        FreeEntry(items[std::size_t(slot)]);
}

void CUIDroppedItemDlg::CloseCheck()
{
    for (const ItemSlot* entry : items)
        if (entry)
            return;
    Close();
}

// A missing inventory still counts as success, so the caller goes on to report the item and update
// the loot window.
bool CUIDroppedItemDlg::PlaceIntoBag(std::int32_t itemId, std::int32_t count, std::uint8_t position)
{
    if (position >= CUIInventory::kBagSlots) {
        WriteLog("CUIDroppedItemDlg::GetItemByIDToInventory - Invalidate Pos : {}", position);
        return false;
    }
    CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    if (!inventory)
        return true;
    ItemSlot*& slot = (*inventory->bagLoan.Now().slots)[position];
    // The same item at that position has its count replaced, not added to: a slot of 15 and a
    // reply of 20 give 20.
    if (slot && slot->ItemID() == std::uint32_t(itemId)) {
        slot->count = count;
        PlayItemSound(slot->basic);
        return true;
    }
    FreeEntry(slot);
    AddToItemTableToInventory(itemId, count, position);
    return true;
}

// The result code chooses the case. Codes 0, 6 and 7 take the oldest pick-up off the queue, codes
// 1, 3, 4 and 5 the one matching the item id, and code 2 leaves the queue alone.
void CUIDroppedItemDlg::GetItemByIDToInventory(std::uint8_t result, std::int32_t itemId, std::int32_t gold,
                                               std::uint8_t bagPosition, std::int16_t count, const std::string& name)
{
    MainProcHost& host = TheMainProcHost();
    // The message shows the gain, the new total minus the present gold, so it is built before the
    // total is overwritten. A total of 1500 over 1200 reports 300.
    const auto setGold = [&] {
        Info(format_text_resource(6067, std::int64_t(gold) - OwnGold()));
        if (OwnPlayer)
            OwnPlayer->m_iGold = gold;
        host.InventoryGoldUpdate();
    };
    switch (result) {
    case 0: {
        TakePickUp(0);
        bool bagFull = true;
        // A single empty slot makes bagFull false; the notice appears only when every slot is
        // taken.
        if (const CUIInventory* inventory = host.Windows().inventory)
            for (const ItemSlot* entry : *inventory->bagLoan.Now().slots)
                bagFull = bagFull && entry;
        if (bagFull)
            Info(GetText(2301));
        host.UpdateSkillDisableChecks();
        return;
    }
    case 1: {
        // Gold is handled before the bag code because it changes a total and takes no bag
        // position. The total is updated even when no pick-up is waiting; only the loot entry and
        // the sound depend on one.
        if (std::uint32_t(itemId) == kGoldItemID) {
            setGold();
            const int slot = TakePickUp(std::uint32_t(itemId));
            if (slot < 0)
                return;
            RemoveSlot(slot);
            PlayGoldSound();
            host.UpdateSkillDisableChecks();
            CloseCheck();
            return;
        }
        // The name row is looked up before the bag is changed, so an id without a row leaves the
        // bag untouched.
        const __TABLE_ITEM_BASIC* basic = BasicOf(itemId);
        if (!basic) {
            WriteLog("CUIDroppedItemDlg::GetItemByIDToInventory - Invalidate Item ID : {}", itemId);
            return;
        }
        if (!PlaceIntoBag(itemId, count, bagPosition))
            return;
        Info(format_text_resource(6069, ItemName(*basic)));
        RemoveSlot(TakePickUp(std::uint32_t(itemId)));
        host.UpdateSkillDisableChecks();
        CloseCheck();
        return;
    }
    case 2: {
        setGold();
        if (!m_bVisible)
            return;
        // The gold entry is found by scanning the slots, not through the queue, so this works for
        // gold the player never asked for.
        for (int i = 0; i < kSlots; ++i)
            if (items[std::size_t(i)] && items[std::size_t(i)]->basic && items[std::size_t(i)]->basic->dwID == kGoldItemID) {
                RemoveSlot(i);
                PlayGoldSound();
                host.UpdateSkillDisableChecks();
                CloseCheck();
                return;
            }
        return;
    }
    case 3: {
        const __TABLE_ITEM_BASIC* basic = nullptr;
        const __TABLE_ITEM_EXT* ext = nullptr;
        if (!FindItemRows(std::uint32_t(itemId), basic, ext)) {
            WriteLog("CUIDroppedItemDlg::GetItemByIDToInventory - NULL Icon : {}", itemId);
            return;
        }
        TakePickUp(std::uint32_t(itemId));
        Info(format_text_resource(3413, name, ItemName(*basic)));
        if (!m_bVisible)
            return;
        // Stops at the first slot with that full id, so one reply removes one entry even when the
        // bundle holds two alike.
        for (int i = 0; i < kSlots; ++i)
            if (items[std::size_t(i)] && items[std::size_t(i)]->ItemID() == std::uint32_t(itemId)) {
                PlayItemSound(items[std::size_t(i)]->basic);
                RemoveSlot(i);
                host.UpdateSkillDisableChecks();
                return;
            }
        return;
    }
    // The loot entry is removed without a message and without anything being put into the bag.
    case 4:
        RemoveSlot(TakePickUp(std::uint32_t(itemId)));
        host.UpdateSkillDisableChecks();
        return;
    case 5: {
        // The pick-up is dropped before the checks, so the exits below also use it up. The item
        // goes into the bag here, but no loot slot is emptied.
        TakePickUp(std::uint32_t(itemId));
        if (std::uint32_t(itemId) == kGoldItemID) {
            WriteLog("CUIDroppedItemDlg::GetItemByIDToInventory - ID Pos : {}", bagPosition);
            return;
        }
        if (!PlaceIntoBag(itemId, count, bagPosition))
            return;
        const __TABLE_ITEM_BASIC* basic = BasicOf(itemId);
        if (!basic) {
            WriteLog("CUIDroppedItemDlg::GetItemByIDToInventory - NULL Icon : {}", itemId);
            return;
        }
        Info(format_text_resource(6069, ItemName(*basic)));
        host.UpdateSkillDisableChecks();
        CloseCheck();
        return;
    }
    case 6:
        TakePickUp(0);
        ItemRefusal(1708);
        CloseCheck();
        return;
    case 7:
        TakePickUp(0);
        ItemRefusal(2301);
        CloseCheck();
        return;
    default: CloseCheck(); return;
    }
}
