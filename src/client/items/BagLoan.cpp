/*
 * Tracks which slot array holds the bag entries as a stack of borrowed panes above the inventory's
 * own bag. Lend moves entries out and pushes the pane; GiveBack removes it from any depth and
 * moves its entries to the new top. Panes are known by address, so each must stay in place while
 * it is lent.
 */
#include "client/items/BagLoan.h"

#include "R4Base/ui/CR4UIArea.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"

#include <algorithm>

BagLoan::BagLoan(CUIInventory& inventory) : m_inventory(inventory) {}

BagLoan::Place BagLoan::Now() const
{
    if (!m_holders.empty())
        return m_holders.back();
    return {&m_inventory.bag, &m_inventory, AreaTypeBag};
}

std::vector<BagLoan::Place> BagLoan::All() const
{
    std::vector<Place> all{{&m_inventory.bag, &m_inventory, AreaTypeBag}};
    all.insert(all.end(), m_holders.begin(), m_holders.end());
    return all;
}

bool BagLoan::Lent(const Slots& pane) const
{
    return std::any_of(m_holders.begin(), m_holders.end(), [&](const Place& p) { return p.slots == &pane; });
}

void BagLoan::PlaceIcon(const Place& place, int slot)
{
    ItemSlot* entry = (*place.slots)[std::size_t(slot)];
    if (!entry || !place.window)
        return;
    // The icon is made even when the window has no area for the slot; it is then just not
    // positioned.
    MakeEntryIcon(*entry, place.window);
    if (const CR4UIArea* area = place.window->GetChildAreaByIndex(place.area, slot))
        CR4UIWndBase::PlaceIcon(entry->icon, area->Region());
}

void BagLoan::Lend(Slots& pane, CR4UIWndBase& window, UIAreaType area)
{
    if (Lent(pane))
        return;
    TakeBag(m_inventory.bag, pane, &window);
    const Place place{&pane, &window, area};
    for (int i = 0; i < int(pane.size()); ++i)
        PlaceIcon(place, i);
    m_holders.push_back(place);
}

void BagLoan::GiveBack(Slots& pane)
{
    const auto it = std::find_if(m_holders.begin(), m_holders.end(), [&](const Place& p) { return p.slots == &pane; });
    if (it == m_holders.end())
        return;
    // Erased before Now() is asked, or the last pane would be its own destination. With A and then
    // B lent, B returns to A, but A returns to B.
    m_holders.erase(it);
    const Place to = Now();
    GiveBagBack(pane, *to.slots, to.window);
    // Entries may land in other slots than they left, so the whole destination is placed again.
    for (int i = 0; i < int(to.slots->size()); ++i)
        PlaceIcon(to, i);
}
