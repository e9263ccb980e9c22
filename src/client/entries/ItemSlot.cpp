/*
 * Builds, copies and frees the item entries that windows show, and keeps the record of the one
 * item move waiting for the server. Make turns table rows into an entry, Clone copies one with its
 * own icon, and FreeEntry takes one apart after telling the registered watchers. The drag records,
 * the pending move and g_WaitingForServer are globals shared with the windows, so freeing has to
 * visit them before the memory goes.
 */
#include "client/entries/ItemSlot.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/UITypes.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"

#include <vector>

__SelectedIconInfo SelectedIconInfo;
__PendingIconMove PendingIconMove;
__SelectedIconInfo g_SkillIconDrag;

std::uint32_t ItemSlot::ItemID() const
{
    if (!basic)
        return 0;
    // Integer division drops the last three digits: basic id 120034 gives 120000, and an extension
    // id of 5007 adds 7, so the result is 120007.
    std::uint32_t id = basic->dwID / 1000 * 1000;
    if (ext)
        id += ext->dwID % 1000;
    return id;
}

ItemSlot* ItemSlot::Clone(CR4UIBase* parent) const
{
    auto* copy = new ItemSlot(*this);
    // The member-wise copy took over the source's icon pointer. It is dropped here, or both
    // entries would delete the same widget.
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

namespace {

// The watchers alive now, in the order they were made. Made on first use, so that it outlives every
// watcher (a static window included).
std::vector<ItemEntryWatcher*>& Watchers()
{
    static std::vector<ItemEntryWatcher*> watchers;
    return watchers;
}

// The entries FreeEntry is freeing now (a watcher may free others on the way, never these again).
constexpr int kMaxNesting = 16;
// Used as a stack: FreeEntry pushes before it calls the watchers and pops after them. Slots at or
// above g_freeingDepth hold stale pointers and are not searched.
const ItemSlot* g_freeing[kMaxNesting];
int g_freeingDepth = 0;

bool BeingFreed(const ItemSlot* entry)
{
    for (int i = 0; i < g_freeingDepth; ++i)
        if (g_freeing[i] == entry)
            return true;
    return false;
}

void ForgetDrag(__SelectedIconInfo& drag, const ItemSlot* entry)
{
    if (drag.entry != entry)
        return;
    // A zeroed record would still name a real place, slot 0 of the inventory (kind 0), so the kind
    // and slot are then set to values that name none.
    drag = {};
    drag.pos.wndKind = WndKindNone;
    drag.pos.slot = -1;
}

} // namespace

ItemEntryWatcher::ItemEntryWatcher() { Watchers().push_back(this); }

ItemEntryWatcher::~ItemEntryWatcher() { std::erase(Watchers(), this); }

void FreeEntry(ItemSlot*& entry)
{
    // Copied by value because entry may refer to a variable that a watcher sets to null while it
    // runs.
    ItemSlot* const gone = entry;
    if (!gone)
        return;
    if (BeingFreed(gone)) {
        // The call further out frees it: only this pointer goes.
        entry = nullptr;
        return;
    }
    // Past 16 nested calls the entry is freed without being recorded; kept then stops the pop
    // below from removing the record of an outer call.
    const bool kept = g_freeingDepth < kMaxNesting;
    if (kept)
        g_freeing[g_freeingDepth++] = gone;
    // By index: a watcher may free other entries, but no watcher is made or goes while it runs.
    const std::vector<ItemEntryWatcher*>& watchers = Watchers();
    for (std::size_t i = 0; i < watchers.size(); ++i)
        watchers[i]->ForgetEntry(*gone);
    if (kept)
        --g_freeingDepth;
    ForgetDrag(SelectedIconInfo, gone);
    ForgetDrag(g_SkillIconDrag, gone);
    // One match on either side ends the whole move, since the record is not kept with half of its
    // entries.
    if (PendingIconMove.moved == gone || PendingIconMove.swapped == gone)
        EndPendingMove();
    delete gone->icon; // leaves its window's child list
    gone->icon = nullptr;
    entry = nullptr;
    // Destroy needs a pointer it can clear, and the caller's is null by now, so a local carries
    // the address.
    ItemSlot* record = gone;
    ItemSlot::Destroy(record);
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
    // The icon file is written straight into the entry; the returned kind serves only to fill
    // *named.
    const int kind = CGameBase::BuildItemFileNames(basic, ext, nullptr, &entry->iconFile, part, plug, -1);
    if (named)
        *named = kind != kNoFiles;
    return entry;
}

// A null row counts as not countable, since MaxCountOf gives 0 for it.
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
    // Item number 120007 looks up basic row 120000 and extension row 7. Both outputs are written
    // on every path: after a false answer ext is null, but basic may still point to a row.
    basic = tables.ItemBasic.Find(itemId / 1000 * 1000);
    ext = nullptr;
    // The range test must come before the index is used on the array of extension tables.
    if (!basic || basic->byExtIndex >= GameTables::ItemExtCount)
        return false;
    ext = tables.ItemExt[basic->byExtIndex].Find(itemId % 1000);
    return ext != nullptr;
}

bool BeginPendingMove(ItemSlot* moved, const __IconPosition& from)
{
    if (g_WaitingForServer || !moved)
        return false;
    // Wipes the swapped entry, the targets and the page of the last request, because
    // EndPendingMove resets only the two entry pointers.
    PendingIconMove = {};
    PendingIconMove.moved = moved;
    PendingIconMove.movedFrom = from;
    g_WaitingForServer = true;
    return true;
}

void EndPendingMove()
{
    PendingIconMove.moved = nullptr;
    PendingIconMove.swapped = nullptr;
    g_WaitingForServer = false;
}

bool PendingMoveOf(std::uint8_t wndKind)
{
    // moved has to be tested too: movedFrom keeps the position of the last move after it has
    // ended, and would still match its window kind.
    return PendingIconMove.moved && PendingIconMove.movedFrom.wndKind == wndKind;
}
