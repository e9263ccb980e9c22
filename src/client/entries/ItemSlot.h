#pragma once
// One item shown in a window slot, with the icon widget that shows it. Entries belong to the slot array of
// the window that shows them and are moved between windows, never copied. A full item number is the basic
// number (a multiple of 1000) plus the extension number (below 1000).
//
// Entries are freed through FreeEntry only (docs/item-entries.md): it first ends everything that still
// names the entry (the drags, the move waiting for the server, and whatever an ItemEntryWatcher keeps),
// then deletes the icon and the record.
#include "client/entries/UIIconCodes.h"

#include <cstdint>
#include <string>

class CR4UIBase;
class CR4UIIcon;
struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;

struct ItemSlot {
    CR4UIIcon* icon = nullptr; // a child of the window that shows the entry; null while it has none
    std::string iconFile;
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    std::int32_t count = 0;
    std::int32_t durability = 0;

    // (basic id / 1000) x 1000, plus the extension id mod 1000 when there is an extension row; 0 without a
    // basic row.
    std::uint32_t ItemID() const;
    // A new entry with the same icon file, rows, count and durability. When this entry has an icon the
    // copy gets a new one under parent with the same texture, texture coordinates, style and visibility;
    // an entry without an icon is copied without one.
    ItemSlot* Clone(CR4UIBase* parent) const;
    // A new entry of the rows with that count and durability and the icon file the rows name, without an
    // icon; *named (when given) tells whether the rows' slot kind is one that names files (the icon file is
    // built either way).
    static ItemSlot* Make(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, std::int32_t count,
                          std::int32_t durability, bool* named = nullptr);

private:
    // Frees the record; the icon is gone already. FreeEntry's alone.
    static void Destroy(ItemSlot*& entry);
    friend void FreeEntry(ItemSlot*& entry);
};

// Whatever keeps an entry pointer past the frame it took it in (a window's drag, a question about an
// entry, a tooltip's last entry, a count entry) is a watcher: it registers while it lives, and FreeEntry
// tells it about each entry before that entry goes, while the entry, the drag records and the pending move
// still stand. ForgetEntry ends what names the entry (and may free other entries); it never frees this one.
class ItemEntryWatcher {
public:
    ItemEntryWatcher();
    virtual ~ItemEntryWatcher();
    ItemEntryWatcher(const ItemEntryWatcher&) = delete;
    ItemEntryWatcher& operator=(const ItemEntryWatcher&) = delete;

    virtual void ForgetEntry(const ItemSlot& entry) = 0;
};

// The one way an entry is freed; nothing for null. In this order: every watcher forgets it; a drag record
// (SelectedIconInfo, g_SkillIconDrag) naming it is cleared; a pending move naming it (moved or swapped)
// ends, with g_WaitingForServer; the icon leaves its window and is deleted; the record is freed and the
// pointer cleared. A watcher that frees the same entry again only clears its own pointer to it.
void FreeEntry(ItemSlot*& entry);

template <typename... Arrays>
void FreeEntries(Arrays&... arrays)
{
    (..., [](auto& slots) {
        for (ItemSlot*& entry : slots)
            FreeEntry(entry);
    }(arrays));
}

// Gold travels through the item windows as this pseudo-item.
constexpr std::uint32_t kGoldItemID = 900000000;

// Items of count kind 1 or 3 are kept as one entry with a count; kind 1 holds up to 9999 in one entry,
// kind 3 up to 500. MaxCountOf gives 0 for single items.
bool IsCountable(const __TABLE_ITEM_BASIC* basic);
std::int32_t MaxCountOf(const __TABLE_ITEM_BASIC* basic);

// The basic row (item number / 1000 x 1000) and the extension row (item number mod 1000, in the extension
// table the basic row names, which must be below 24) of a full item number; false unless both exist.
bool FindItemRows(std::uint32_t itemId, const __TABLE_ITEM_BASIC*& basic, const __TABLE_ITEM_EXT*& ext);

// Where an entry lies: the window kind, the slot area inside it, the slot index.
struct __IconPosition {
    std::uint8_t wndKind = 0;
    std::uint8_t area = 0;
    std::int32_t slot = 0;
};

// The entry being dragged and where it came from; filled by the source window when a drag starts and
// left filled until the next one, or until FreeEntry frees the entry (then kind WndKindNone, no entry).
struct __SelectedIconInfo {
    __IconPosition pos;
    ItemSlot* entry = nullptr;
};

// The item move sent to the game server and not answered yet (moved null: none). One request at a time:
// a window that fills it sets g_WaitingForServer and refuses to fill it while that flag is set; the
// reply's reader first checks that the record names its own window kind and a slot in range; leaving
// play clears the record and the flag. The loot window keeps its own queue of pick-ups instead.
struct __PendingIconMove {
    ItemSlot* moved = nullptr;
    __IconPosition movedFrom;
    __IconPosition movedTo;
    ItemSlot* swapped = nullptr;
    __IconPosition swappedFrom;
    __IconPosition swappedTo;
    std::int32_t wareHousePage = 0;
};

extern __SelectedIconInfo SelectedIconInfo;
extern __PendingIconMove PendingIconMove;

// The one-request rule of item moves. BeginPendingMove starts the record for a request a window is about
// to send (moved and its source, nothing displaced, target cleared) and sets g_WaitingForServer; while
// another request waits it changes nothing and answers false. EndPendingMove gives the record up (moved and
// swapped null) and clears the flag: after a reply, or when a window refuses the drop it began to record.
// PendingMoveOf tells a reply whether the waiting move is one of its window kind's (an entry moved from a
// slot of that kind); a reply that finds none changes nothing.
bool BeginPendingMove(ItemSlot* moved, const __IconPosition& from);
void EndPendingMove();
bool PendingMoveOf(std::uint8_t wndKind);
// The drag of a skill icon (skill tree and hot-key bar), kept apart from the item drag.
extern __SelectedIconInfo g_SkillIconDrag;
