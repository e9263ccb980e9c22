#pragma once
// Where the inventory's 28 bag entries are: in its own bag slots, or in the pane of a window that holds the
// bag while it is open (the NPC shop, the warehouse, the player trade). Whatever the server says about the
// bag (a count record, a whole own record, a loot pick-up, an upgrade result) changes the slots where the
// entries are now, so that the holding window shows what the server said and gives back exactly what its
// pane holds.
//
// Holders stack. A window that closes while its request waits keeps its pane until the reply has been
// applied to it; a window that opens meanwhile takes what the inventory still holds and becomes the place
// of the bag. A pane given back joins the place the bag has once that pane is gone.
#include "client/entries/UIIconCodes.h"

#include <array>
#include <vector>

class CR4UIWndBase;
class CUIInventory;
struct ItemSlot;

class BagLoan {
public:
    using Slots = std::array<ItemSlot*, 28>;
    struct Place {
        Slots* slots = nullptr;
        CR4UIWndBase* window = nullptr; // the parent of the entries' icons
        UIAreaType area = AreaTypeNone; // the areas their icons lie on, by slot index
    };

    explicit BagLoan(CUIInventory& inventory);

    // The last holder's pane, else the inventory's bag.
    Place Now() const;
    // Every place that holds bag entries: the inventory's bag and the holders' panes, first to last.
    std::vector<Place> All() const;
    bool Lent(const Slots& pane) const;

    // The inventory's bag entries into the pane (what the pane still held is freed first), their icons
    // re-parented to the window and placed on its areas of that type; the pane is then where the bag is.
    void Lend(Slots& pane, CR4UIWndBase& window, UIAreaType area);
    // The pane's entries into the place the bag has without it, each to its own slot when that is free (else
    // the first free one; freed with a log line when there is none), icons placed. Nothing for a pane not
    // lent.
    void GiveBack(Slots& pane);
    // The entry in that slot of the place, its icon made (under the place's window) when it has none, and
    // placed on the place's area.
    static void PlaceIcon(const Place& place, int slot);
    // Forgets every holder (leaving play: the windows free their panes themselves).
    void Clear() { m_holders.clear(); }

private:
    CUIInventory& m_inventory;
    std::vector<Place> m_holders;
};
