/*
 * Gives the windows that exchange items their common steps for entries, icons, requests and drags,
 * as free functions that keep no state of their own. A drag begins in StartStoreDrag, which writes
 * SelectedIconInfo; StoreMouse and RestoreStoreIcon read it back through DraggedStoreEntry, so an
 * entry that has left its slot is no longer moved. SwapInPane changes the pane at once and notes
 * the displaced entry in PendingIconMove. The bag loan itself is held by the inventory, and the
 * lending functions reach it through the main procedure's windows.
 */
#include "client/items/ExchangeEntries.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <algorithm>

void CreateEntryIcon(ItemSlot& entry, CR4UIWndBase* window)
{
    // The pointer is cleared before the new icon is made, so the entry never refers to the deleted
    // one in between.
    delete entry.icon;
    entry.icon = nullptr;
    MakeEntryIcon(entry, window);
}

void PlaceOnArea(CR4UIWndBase& window, const ItemSlot* entry, UIAreaType areaType, int index)
{
    // Callers may pass an empty slot's null directly, as SwapInPane can.
    if (!entry || !entry->icon)
        return;
    if (const CR4UIArea* area = window.GetChildAreaByIndex(areaType, index))
        CR4UIWndBase::PlaceIcon(entry->icon, area->Region());
}

std::int32_t FreshDurability(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext)
{
    // Without a basic row the sum starts at 0, so an extension row alone yields just its bonus.
    std::int32_t durability = basic ? TableCol::ItemMaxDurability(*basic) : 0;
    if (ext)
        durability += TableCol::ExtDurabilityBonus(*ext);
    return durability;
}

ItemSlot* NewEntryLike(const ItemSlot& source, std::int32_t count, CR4UIWndBase& window, UIAreaType areaType, int index)
{
    auto* entry = new ItemSlot;
    entry->iconFile = source.iconFile;
    entry->basic = source.basic;
    entry->ext = source.ext;
    entry->count = count;
    // Durability is computed from the rows and not copied, so a worn source still gives an entry
    // with full durability.
    entry->durability = FreshDurability(source.basic, source.ext);
    CreateEntryIcon(*entry, &window);
    PlaceOnArea(window, entry, areaType, index);
    return entry;
}

void LendBag(std::array<ItemSlot*, 28>& pane, CR4UIWndBase& window, UIAreaType paneArea)
{
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        inventory->bagLoan.Lend(pane, window, paneArea);
}

void ReturnBag(std::array<ItemSlot*, 28>& pane)
{
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        inventory->bagLoan.GiveBack(pane);
}

BagLoan::Place BagNow()
{
    if (CUIInventory* inventory = TheMainProcHost().Windows().inventory)
        return inventory->bagLoan.Now();
    return {};
}

bool OverWeightLimit(std::int64_t extraWeight)
{
    if (!OwnPlayer)
        return false;
    // The current weight is widened before the addition, so the sum is made in 64 bits. Reaching
    // the limit exactly is allowed: at weight 900 of 1000, an extra 100 gives false and 101 gives
    // true.
    return std::int64_t(OwnPlayer->m_iWeight) + extraWeight > OwnPlayer->m_iWeightMax;
}

std::int32_t OwnGold() { return OwnPlayer ? OwnPlayer->m_iGold : 0; }

void ItemRefusal(int textNumber) { ThePlayerHost().AddMessage(GetText(textNumber), kItemRefusalColor); }

CR4UIIcon* RenderIconChildren(const IconWindowFrame& frame)
{
    if (frame.tooltip)
        frame.tooltip->SetVisibleQuiet(false);
    CR4UIIcon* highlighted = nullptr;
    // Highlights count only in the idle state, so during a drag the result is null and no entry is
    // offered for the tooltip.
    const bool noting = frame.window.State() == UI_STATE_COMMON_NONE;
    const auto& children = frame.window.Children();
    // Walking the list in reverse draws its first child last, on top. A later highlighted icon
    // overwrites an earlier one, so the topmost wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CR4UIBase* child = *it;
        // The dragged icon is left out only while the window is in the moving state; in other
        // states it is drawn in its normal turn.
        if ((child == frame.dragged && frame.window.State() == UI_STATE_ICON_MOVING) || IsCountString(child))
            continue;
        child->Render();
        if (noting && child->UIType() == UI_TYPE_ICON && (child->Style() & UISTYLE_ICON_HIGHLIGHT))
            highlighted = static_cast<CR4UIIcon*>(child);
    }
    return highlighted;
}

bool IsCountString(const CR4UIBase* child)
{
    const std::string& id = child->ID();
    // The empty test is needed because all_of is true for an empty range. "100" passes,
    // "string_page" does not.
    return child->UIType() == UI_TYPE_STRING && !id.empty()
        && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ShowCountString(CR4UIString* text, const ItemSlot* entry, const ItemSlot* dragged)
{
    if (!text)
        return;
    // The icon's visibility is part of the test, so a stack hidden while its move waits for a
    // reply shows no number either.
    if (entry && IsCountable(entry->basic) && entry->icon && entry->icon->IsVisible() && entry != dragged) {
        text->SetStringAsInt(entry->count);
        text->SetVisibleQuiet(true);
        text->Render();
    } else {
        text->SetVisibleQuiet(false);
    }
}

void SendRequest(const PacketWriter& request)
{
    ThePlayerHost().Send(request.Data(), int(request.Size()));
}

std::string NationLayout(int index)
{
    const std::uint8_t nation = OwnPlayer ? OwnPlayer->m_eNation : 0;
    const __TABLE_UI_RESRC* row = Tables().UIs.Find(nation);
    // Index 27 reads column 28 of the row.
    return row ? row->Column(index + 1) : std::string();
}

void SwapInPane(CR4UIWndBase& window, std::array<ItemSlot*, 28>& pane, int from, int to, UIWndKind kind,
                UIAreaType paneArea)
{
    // Both pointers are read before either slot is written. The indexes are not checked here, so
    // the caller must pass 0 to 27 for both.
    ItemSlot* moved = pane[std::size_t(from)];
    ItemSlot* other = pane[std::size_t(to)];
    PlaceOnArea(window, moved, paneArea, to);
    PendingIconMove.movedTo.slot = to;
    // Dragging slot 3 onto an occupied slot 7 records the displaced entry as going from 7 to 3,
    // which is what an undo needs to put it back.
    if (other) {
        PendingIconMove.swapped = other;
        PendingIconMove.swappedFrom = {std::uint8_t(kind), IconAreaStorePane, to};
        PendingIconMove.swappedTo = {std::uint8_t(kind), IconAreaStorePane, from};
        PlaceOnArea(window, other, paneArea, from);
    }
    pane[std::size_t(to)] = moved;
    pane[std::size_t(from)] = other;
}

ItemSlot* DraggedStoreEntry(const StoreSlots& slots)
{
    const __SelectedIconInfo& s = SelectedIconInfo;
    if (s.pos.wndKind != slots.kind || !s.entry)
        return nullptr;
    // The range is tested before the slot is read, and the slot must still hold the same pointer.
    // After a page turn, slot 5 of the new page holds something else, so the result is null.
    if (s.pos.area == IconAreaStore && s.pos.slot >= 0 && s.pos.slot < 24 && slots.page[s.pos.slot] == s.entry)
        return s.entry;
    if (s.pos.area == IconAreaStorePane && s.pos.slot >= 0 && s.pos.slot < 28 && slots.pane[std::size_t(s.pos.slot)] == s.entry)
        return s.entry;
    return nullptr;
}

void RestoreStoreIcon(CR4UIWndBase& window, const StoreSlots& slots)
{
    if (ItemSlot* entry = DraggedStoreEntry(slots))
        PlaceOnArea(window, entry, SelectedIconInfo.pos.area == IconAreaStore ? AreaTypeStore : AreaTypeStorePane,
                    SelectedIconInfo.pos.slot);
}

bool StartStoreDrag(CR4UIWndBase& window, const StoreSlots& slots, CR4UIBase* sender, const UIPoint& cursor)
{
    window.ClearIconHighlights();
    ItemSlot* entry = window.GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender));
    // Slot -1 marks "not found" until one of the loops finds the entry; a null entry skips both
    // loops.
    SelectedIconInfo.pos = {std::uint8_t(slots.kind), IconAreaNone, -1};
    for (int i = 0; i < 24 && entry; ++i)
        if (slots.page[i] == entry)
            SelectedIconInfo.pos = {std::uint8_t(slots.kind), IconAreaStore, i};
    for (int i = 0; i < 28 && entry; ++i)
        if (slots.pane[std::size_t(i)] == entry)
            SelectedIconInfo.pos = {std::uint8_t(slots.kind), IconAreaStorePane, i};
    if (SelectedIconInfo.pos.slot < 0) {
        window.SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    SelectedIconInfo.entry = entry;
    CR4UIWndBase::PlaceIcon(entry->icon, window.DragRect(AreaTypeStore, cursor));
    window.PlayItemSound(entry->basic);
    return true;
}

std::uint32_t StoreMouse(CR4UIWndBase& window, const StoreSlots& slots, CR4UIBase* modal, std::uint32_t flags,
                         const UIPoint& current, const UIPoint& previous)
{
    if (!window.IsVisible())
        return 0;
    // The qualified calls here and below bypass virtual dispatch, so a window whose own
    // HandleMouse calls this function is not entered again.
    if (g_WaitingForServer)
        return window.CR4UIBase::HandleMouse(flags, current, previous);
    // This comes before the modal check, so the dragged icon keeps following the cursor even while
    // a modal child takes the mouse.
    if (window.State() == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == slots.kind)
        if (ItemSlot* entry = DraggedStoreEntry(slots))
            CR4UIWndBase::PlaceIcon(entry->icon, window.DragRect(AreaTypeStore, current));
    if (modal && modal->IsVisible())
        return modal->HandleMouse(flags, current, previous);
    return window.CR4UIWndBase::HandleMouse(flags, current, previous);
}

StoreTarget StoreTargetAt(CR4UIWndBase& window, const UIPoint& point)
{
    // Edges belong to an area, so a point on a border shared by two slots goes to the lower index.
    for (int i = 0; i < 24; ++i)
        if (const CR4UIArea* area = window.GetChildAreaByIndex(AreaTypeStore, i); area && area->Region().ContainsInclusive(point))
            return {IconAreaStore, i};
    for (int i = 0; i < 28; ++i)
        if (const CR4UIArea* area = window.GetChildAreaByIndex(AreaTypeStorePane, i); area && area->Region().ContainsInclusive(point))
            return {IconAreaStorePane, i};
    return {};
}

namespace {
void PressButton(CR4UIBase& window, const char* id)
{
    // The press goes through the window's own message handler, so keys and wheel take the same
    // path as a message from the button.
    if (CR4UIButton* button = window.FindChildButton(id))
        window.ReceiveMessage(button, UIMSG_PRESSED);
}
} // namespace

bool StorePageKey(CR4UIBase& window, int key)
{
    constexpr int kKeyEscape = 1, kKeyPageUp = 201, kKeyPageDown = 209;
    switch (key) {
    case kKeyEscape: PressButton(window, "btn_close"); return true;
    case kKeyPageUp: PressButton(window, "btn_page_up"); return true;
    case kKeyPageDown: PressButton(window, "btn_page_down"); return true;
    default: return false;
    }
}

// A delta of 1 or more turns up; 0 and negative values turn down.
void StorePageWheel(CR4UIBase& window, int delta) { PressButton(window, delta < 1 ? "btn_page_down" : "btn_page_up"); }
