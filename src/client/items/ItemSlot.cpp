/*
 * Turns item ids into table rows and back, and builds, copies and frees the entries that hold
 * those rows with a count, a durability and an icon. FindItemRows splits an id into its thousands
 * and the part below 1000, and ItemSlot::ItemID joins them again. The move functions share
 * PendingIconMove and g_WaitingForServer, which are set together and cleared together, so a second
 * move is refused while one waits.
 */
#include "client/items/ItemSlot.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/UITypes.h"
#include "client/base/CGameBase.h"
#include "client/items/CR4UIIcon.h"

__SelectedIconInfo SelectedIconInfo;
__PendingIconMove PendingIconMove;
__SelectedIconInfo g_SkillIconDrag;

std::uint32_t ItemSlot::ItemID() const
{
    if (!basic)
        return 0;
    // A basic id of 1234000 and an extension id of 56 give 1234056.
    std::uint32_t id = basic->dwID / 1000 * 1000;
    if (ext)
        id += ext->dwID % 1000;
    return id;
}

ItemSlot* ItemSlot::Clone(CR4UIBase* parent) const
{
    auto* copy = new ItemSlot(*this);
    // The copy must not keep the source's icon pointer, or both entries would hold the same icon.
    copy->icon = nullptr;
    if (icon) {
        auto* newIcon = new CR4UIIcon();
        newIcon->Init(parent);
        newIcon->SetTexture(iconFile);
        newIcon->SetUVRect(icon->UVRect());
        newIcon->SetStyle(icon->Style());
        newIcon->SetVisibleQuiet(icon->IsVisible());
        copy->icon = newIcon;
    }
    return copy;
}

void ItemSlot::Destroy(ItemSlot*& entry)
{
    delete entry;
    entry = nullptr;
}

ItemSlot* ItemSlot::Make(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, std::int32_t count,
                         std::int32_t durability, bool* named)
{
    auto* entry = new ItemSlot;
    entry->basic = basic;
    entry->ext = ext;
    entry->count = count;
    entry->durability = durability;
    constexpr int kNoFiles = 255;
    std::uint8_t part = 0, plug = 0;
    const int kind = CGameBase::BuildItemFileNames(basic, ext, nullptr, &entry->iconFile, part, plug, -1);
    if (named)
        *named = kind != kNoFiles;
    return entry;
}

bool IsCountable(const __TABLE_ITEM_BASIC* basic) { return MaxCountOf(basic) > 0; }

std::int32_t MaxCountOf(const __TABLE_ITEM_BASIC* basic)
{
    if (!basic)
        return 0;
    switch (TableCol::ItemCountKind(*basic)) {
    case 1: return 9999;
    case 3: return 500;
    default: return 0;
    }
}

bool FindItemRows(std::uint32_t itemId, const __TABLE_ITEM_BASIC*& basic, const __TABLE_ITEM_EXT*& ext)
{
    GameTables& tables = Tables();
    basic = tables.ItemBasic.Find(itemId / 1000 * 1000);
    ext = nullptr;
    // The index is checked against the number of extension tables before it selects one below.
    if (!basic || basic->byExtIndex >= GameTables::ItemExtCount)
        return false;
    // For id 1234056 this looks up row 56, after row 1234000 of the basic table.
    ext = tables.ItemExt[basic->byExtIndex].Find(itemId % 1000);
    return ext != nullptr;
}

bool BeginPendingMove(ItemSlot* moved, const __IconPosition& from)
{
    if (g_WaitingForServer || !moved)
        return false;
    PendingIconMove = {};
    PendingIconMove.moved = moved;
    PendingIconMove.movedFrom = from;
    g_WaitingForServer = true;
    return true;
}

void EndPendingMove()
{
    // movedFrom keeps its old value, which is harmless because PendingMoveOf tests moved first.
    PendingIconMove.moved = nullptr;
    PendingIconMove.swapped = nullptr;
    g_WaitingForServer = false;
}

bool PendingMoveOf(std::uint8_t wndKind)
{
    return PendingIconMove.moved && PendingIconMove.movedFrom.wndKind == wndKind;
}
