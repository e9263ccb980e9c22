#pragma once
// The two windows of a player trade as the trade sees them: the trade window (CUIPerTradeDlg) with its
// offer slots, its pane holding the inventory's bag entries during the trade, its money texts and its two
// confirm buttons; and the gold entry window (CUITradeEditDlg). The item windows implement them; the
// trade owns both and changes the slot arrays itself, asking the window only for what shows on screen.
#include <array>
#include <cstdint>
#include <string>

struct ItemSlot;

class PerTradeWindow {
public:
    static constexpr int OfferSlots = 12;
    static constexpr int PaneSlots = 28;
    enum Side { Mine = 0, Partner = 1 };
    // Button states: normal, and the disabled look a confirmed side shows.
    static constexpr int ButtonNormal = 2;
    static constexpr int ButtonDisabled = 7;

    virtual ~PerTradeWindow() = default;

    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Deletes the offer entries and the pane's entries, takes the inventory's 28 bag entries into the pane
    // and shows the own gold.
    virtual void EnterPerTradeState() = 0;
    // Forgets where the own offers came from, puts the own confirm button back to normal, gives the pane's
    // entries back to the inventory and clears highlights.
    virtual void LeavePerTradeState() = 0;
    // "string_money_my" and "string_money_other".
    virtual std::string MoneyText(Side side) const = 0;
    virtual void SetMoneyText(Side side, const std::string& text) = 0;
    // "btn_trade_my" and "btn_trade_other".
    virtual void SetTradeButtonState(Side side, int state) = 0;
    // The window's own-gold text.
    virtual void ShowOwnGold(std::int32_t gold) = 0;
    virtual void PlayGoldSound() = 0;

    // A new icon under the window for the entry: its icon file, texture coordinates (0, 0)-(0.703125,
    // 0.703125), UI type 11, style 0x110 (with the broken overlay 0x2000 when broken), visible.
    virtual void CreateIcon(ItemSlot& entry, bool broken) = 0;
    // The entry's icon becomes a child of the window again and lies on pane slot paneSlot (area type 12).
    virtual void PlaceOnPane(ItemSlot& entry, int paneSlot) = 0;
    // The entry's icon shows in partner slot `slot`.
    virtual void PlaceOnPartnerSlot(ItemSlot& entry, int slot) = 0;
    // The icon is taken out of the window's children, released and deleted; the entry keeps no icon.
    virtual void RemoveIcon(ItemSlot& entry) = 0;
    // The count entry, when it is open for this trade's offer, answers as Cancel (the empty offer it made
    // goes, the pending move ends, it closes); the trade calls it before it ends.
    virtual void CloseCountEntry() = 0;

    std::array<ItemSlot*, OfferSlots> myOffers{};
    std::array<ItemSlot*, OfferSlots> partnerOffers{};
    std::array<ItemSlot*, PaneSlots> pane{};
    // For each own offer slot, the pane slot its entry came from.
    std::array<int, OfferSlots> paneOrigin{};
    // The count a pending offer of a countable item moves.
    std::int32_t movingCount = 0;
};

class TradeGoldWindow {
public:
    virtual ~TradeGoldWindow() = default;

    // Shows the window (text 6033) and gives its edit the focus.
    virtual void Open() = 0;
    // Hides it and drops the edit focus.
    virtual void Close() = 0;
    // The edit back to "0".
    virtual void ResetEdit() = 0;
    virtual bool IsVisible() const = 0;
};
