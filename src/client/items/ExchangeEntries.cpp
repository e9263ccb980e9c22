#include "client/items/ExchangeEntries.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CR4UIIcon.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

void CreateEntryIcon(ItemSlot& entry, CR4UIWndBase* window)
{
    delete entry.icon;
    entry.icon = nullptr;
    MakeEntryIcon(entry, window);
}

void PlaceOnArea(CR4UIWndBase& window, const ItemSlot* entry, UIAreaType areaType, int index)
{
    if (!entry || !entry->icon)
        return;
    if (const CR4UIArea* area = window.GetChildAreaByIndex(areaType, index))
        CR4UIWndBase::PlaceIcon(entry->icon, area->Region());
}

std::int32_t FreshDurability(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext)
{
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
    entry->durability = FreshDurability(source.basic, source.ext);
    CreateEntryIcon(*entry, &window);
    PlaceOnArea(window, entry, areaType, index);
    return entry;
}

void LendBag(std::array<ItemSlot*, 28>& pane, CR4UIWndBase& window, UIAreaType paneArea)
{
    CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    if (!inventory)
        return;
    TakeBag(inventory->bag, pane, &window);
    for (int i = 0; i < int(pane.size()); ++i)
        PlaceOnArea(window, pane[std::size_t(i)], paneArea, i);
}

void ReturnBag(std::array<ItemSlot*, 28>& pane)
{
    CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    if (!inventory)
        return;
    GiveBagBack(pane, inventory->bag, inventory);
    for (int i = 0; i < int(inventory->bag.size()); ++i)
        PlaceOnArea(*inventory, inventory->bag[std::size_t(i)], AreaTypeBag, i);
}

bool OverWeightLimit(std::int64_t extraWeight)
{
    if (!OwnPlayer)
        return false;
    return std::int64_t(OwnPlayer->m_iWeight) + extraWeight > OwnPlayer->m_iWeightMax;
}

std::int32_t OwnGold() { return OwnPlayer ? OwnPlayer->m_iGold : 0; }

void ItemRefusal(int textNumber) { ThePlayerHost().AddMessage(GetText(textNumber), kItemRefusalColor); }

CR4UIIcon* RenderIconChildren(const IconWindowFrame& frame)
{
    if (frame.tooltip)
        frame.tooltip->SetVisibleQuiet(false);
    CR4UIIcon* highlighted = nullptr;
    const bool noting = frame.window.State() == UI_STATE_COMMON_NONE;
    const auto& children = frame.window.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CR4UIBase* child = *it;
        if (child == frame.dragged && frame.window.State() == UI_STATE_ICON_MOVING)
            continue;
        child->Render();
        if (noting && child->UIType() == UI_TYPE_ICON && (child->Style() & UISTYLE_ICON_HIGHLIGHT))
            highlighted = static_cast<CR4UIIcon*>(child);
    }
    return highlighted;
}

void ShowCountString(CR4UIString* text, const ItemSlot* entry, const ItemSlot* dragged)
{
    if (!text)
        return;
    if (entry && IsCountable(entry->basic) && entry->icon && entry->icon->IsVisible() && entry != dragged) {
        text->SetStringAsInt(entry->count);
        text->SetVisibleQuiet(true);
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
    return row ? row->Column(index + 1) : std::string();
}

void SwapInPane(CR4UIWndBase& window, std::array<ItemSlot*, 28>& pane, int from, int to, UIWndKind kind,
                UIAreaType paneArea)
{
    ItemSlot* moved = pane[std::size_t(from)];
    ItemSlot* other = pane[std::size_t(to)];
    PlaceOnArea(window, moved, paneArea, to);
    PendingIconMove.movedTo.slot = to;
    if (other) {
        PendingIconMove.swapped = other;
        PendingIconMove.swappedFrom = {std::uint8_t(kind), IconAreaStorePane, to};
        PendingIconMove.swappedTo = {std::uint8_t(kind), IconAreaStorePane, from};
        PlaceOnArea(window, other, paneArea, from);
    }
    pane[std::size_t(to)] = moved;
    pane[std::size_t(from)] = other;
}
