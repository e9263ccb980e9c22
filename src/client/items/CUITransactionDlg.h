#pragma once
// The NPC shop: the pages of the merchant's stock beside a pane that holds the inventory's bag entries while
// the shop is open; buying and selling go to the server and complete on its reply.
#include "client/items/CR4UIWndBase.h"

#include <array>
#include <cstdint>

class CR4UIString;
struct ItemSlot;

class CUITransactionDlg : public CR4UIWndBase {
public:
    CUITransactionDlg();
    ~CUITransactionDlg() override;

    static constexpr int kPaneSlots = 28;

    // Opens the shop of that trade id and takes the bag entries into the pane.
    void EnterTransactionState(std::int32_t tradeId);
    // Hides the shop and gives the pane back to the inventory.
    void LeaveTransactionState();
    // The pane entries back into the inventory's bag.
    void ReturnInventoryItems();
    // The own gold shown.
    void GoldUpdate();
    // The buy or sell reply: sub 0 refused (with its reason) or 1 done, and the new gold.
    void ReceiveResultFromServer(std::uint8_t result, std::uint8_t subResult, std::int32_t gold);

    std::int32_t TradeId() const { return m_iTradeId; }
    // The "text_weight" string the state page writes; null without one.
    CR4UIString* WeightText() const;

    // The NPC whose shop this is; stored by the NPC click before it asks the server.
    int NpcId = -1;
    std::array<ItemSlot*, kPaneSlots> pane{};

private:
    std::int32_t m_iTradeId = 0;
};
