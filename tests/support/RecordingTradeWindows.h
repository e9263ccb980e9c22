#pragma once
// The two trade windows as recording fakes: what the trade shows (visibility, money texts, button states,
// the own gold, gold sounds) and where each entry's icon lies. Entering the trade state deletes what the
// offers and the pane still hold and takes the entries of `bag` into the pane, leaving it gives the pane's
// entries back, as the real windows do with the inventory. Header-only.
#include "client/entries/ItemSlot.h"
#include "client/players/PerTradeWindows.h"

#include <map>
#include <string>

class RecordingPerTradeWindow : public PerTradeWindow {
public:
    struct Icon {
        bool broken = false;
        std::string where; // "", "pane" or "partner"
        int slot = -1;
    };

    ~RecordingPerTradeWindow() override
    {
        for (ItemSlot*& e : bag)
            FreeEntry(e);
        for (auto* slots : {&myOffers, &partnerOffers})
            for (ItemSlot*& e : *slots)
                FreeEntry(e);
        for (ItemSlot*& e : pane)
            FreeEntry(e);
    }

    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() const override { return visible; }
    void EnterPerTradeState() override
    {
        ++entered;
        trading = true;
        for (auto* slots : {&myOffers, &partnerOffers})
            for (ItemSlot*& e : *slots)
                FreeEntry(e);
        for (int i = 0; i < PaneSlots; ++i) {
            FreeEntry(pane[std::size_t(i)]);
            pane[std::size_t(i)] = bag[std::size_t(i)];
            bag[std::size_t(i)] = nullptr;
        }
    }
    void LeavePerTradeState() override
    {
        ++left;
        trading = false;
        for (int i = 0; i < PaneSlots; ++i) {
            if (!bag[std::size_t(i)]) {
                bag[std::size_t(i)] = pane[std::size_t(i)];
                pane[std::size_t(i)] = nullptr;
            }
        }
    }
    std::string MoneyText(Side side) const override { return money[side]; }
    void SetMoneyText(Side side, const std::string& text) override { money[side] = text; }
    void SetTradeButtonState(Side side, int state) override { buttons[side] = state; }
    void ShowOwnGold(std::int32_t gold) override { shownGold = gold; }
    void PlayGoldSound() override { ++goldSounds; }
    void CreateIcon(ItemSlot& entry, bool broken) override { icons[&entry] = {broken, "", -1}; }
    void PlaceOnPane(ItemSlot& entry, int slot) override { icons[&entry] = {icons[&entry].broken, "pane", slot}; }
    void PlaceOnPartnerSlot(ItemSlot& entry, int slot) override
    {
        icons[&entry] = {icons[&entry].broken, "partner", slot};
    }
    void RemoveIcon(ItemSlot& entry) override
    {
        icons.erase(&entry);
        ++removedIcons;
    }
    void CloseCountEntry() override { ++countEntryClosings; }

    int countEntryClosings = 0;
    // The inventory's bag as the window would find it.
    std::array<ItemSlot*, PaneSlots> bag{};
    bool visible = false;
    bool trading = false;
    int entered = 0, left = 0;
    std::string money[2] = {"?", "?"};
    int buttons[2] = {0, 0};
    std::int32_t shownGold = -1;
    int goldSounds = 0;
    std::map<const ItemSlot*, Icon> icons;
    int removedIcons = 0;
};

class RecordingTradeGoldWindow : public TradeGoldWindow {
public:
    void Open() override
    {
        visible = true;
        ++opened;
    }
    void Close() override { visible = false; }
    void ResetEdit() override { ++resets; }
    bool IsVisible() const override { return visible; }

    bool visible = false;
    int opened = 0, resets = 0;
};
