#pragma once
// One trade between the own player and another player: the request and its answer, the offers of items and
// gold from both sides, the confirmation, the result and every way of breaking off. It owns the trade
// window and the gold entry window (see PerTradeWindows.h), keeps the trade state, turns the server's trade
// packets into window changes, and sends the answer, cancel, gold offer and confirm packets itself.
//
// Protocol, opcode 0x30, little-endian. Client to server:
//   01 request   i16 target id, u8 kind (1 normal, 2 from the trade board)         5 bytes
//   02 answer    u8 1 accept, 0 decline                                              3 bytes
//   03 offer     u8 pane slot (255 for gold), u32 item id (900000000 for gold), u32 count or amount   11 bytes
//   05 confirm                                                                       2 bytes
//   08 cancel                                                                        2 bytes
// Server to client:
//   01 request   i16 requester id
//   02 answer    u8 result (0 declined, 1 accepted, others ignored)
//   03 offer result  u8 (0 refused: the offer comes back)
//   04 partner offer u32 item id, u32 count, i16 durability
//   05 ignored;  06 the partner confirmed
//   07 result    u8; when 1: u32 new gold, i16 n, n x {u8 pane slot, u32 item id, i16 count, i16 durability}
//                (count before durability, as the test server sends them)
//   08 the partner cancelled
//
// One object lives as long as the main game procedure. Main thread only.
#include "client/base/CGameBase.h"
#include "client/players/PerTradeWindows.h"

#include <cstdint>
#include <memory>
#include <string>

class Packet;

enum PerTradeState : std::uint8_t {
    PERTRADE_IDLE = 0,
    PERTRADE_REQUEST_SENT = 1,
    PERTRADE_REQUEST_RECEIVED = 2,
    PERTRADE_TRADING = 3,
    PERTRADE_GOLD_ENTRY = 5,
    PERTRADE_CONFIRMED = 6,
};

class CSubProcPerTrade : public CGameBase {
public:
    static constexpr std::uint8_t Opcode = 0x30;
    // What the pending own offer is.
    enum OfferKind : std::uint8_t { OFFER_GOLD = 0, OFFER_ITEM = 1 };

    CSubProcPerTrade() = default;
    ~CSubProcPerTrade() override;

    // Builds both windows (through the main procedure's host).
    void InitUI();
    // Deletes both windows and forgets the message box.
    void Release() override;

    // The trade request to another player ([0x30 0x01 ...]), and what follows an own request: a waiting box
    // with Cancel (text 3501), state 1.
    static void MsgSend_PerTradeReq(std::int32_t targetId, std::uint8_t kind);
    void EnterRequestSent(std::int32_t partnerId, const std::string& partnerName);
    // A request from another user (nothing unless such a user exists): a Yes/No box (text 3502), state 2.
    void ReceiveRequest(std::int32_t id);
    // who 0: the user accepted a received request (the answer is sent); 1: the partner accepted the own
    // request. Other values do nothing, and so does an acceptance in any state but the one it answers
    // (2 for the user's, 1 for the partner's; logged): a repeated or late one never restarts a trade.
    void AcceptTrade(std::uint8_t who);
    // Whether a trade runs in any way (state not 0); if so the system line 3504 says so. A new request,
    // own or received, is refused then.
    bool RefuseRequestWhileBusy() const;
    // reason 0: the user declined (the answer is sent); 1: the partner declined (text 6311; only while the
    // own request waits, else logged and ignored); 2: the user cancelled (the cancel is sent, the own
    // offers come back).
    void CancelTrade(std::uint8_t reason);
    void EnterTrading();
    // "btn_gold" in state 3: the gold entry window opens; not while an own offer waits for its answer or
    // the count entry prepares one (one offer at a time).
    void BeginGoldEntry();
    // The gold entry window's OK with the entered amount: an amount above 0 and within the own gold is
    // offered (and becomes the gold offered); any other leaves the window open and changes nothing. Its
    // Cancel closes it.
    void GoldEntryOk(std::int32_t amount);
    void GoldEntryCancel();
    // An own offer ([0x30 0x03 ...]): an item from pane slot paneSlot (the trade window sends it after it
    // recorded the pending icon move; count 1 for single items) or gold (pane slot 255, item 900000000, the
    // amount). The windows ignore the mouse until the server answers.
    void MsgSend_Offer(std::uint8_t paneSlot, std::uint32_t itemId, std::uint32_t count, OfferKind kind);
    // "btn_trade_my" in state 3: the confirmation is sent.
    void ConfirmTrade();
    void EndTrade();
    void ResetTradeWindow();
    void ClearTradeIcons();
    void ReturnOffers();

    // The receivers of the server's packets. An offer result counts only while an own offer waits.
    void ReceiveOfferResult(std::uint8_t result);
    void ReceivePartnerOffer(std::uint32_t itemId, std::uint32_t count, std::int16_t durability);
    void ReceiveTradeItem(std::uint8_t paneSlot, std::uint32_t itemId, std::int16_t count, std::int16_t durability);
    void ReceiveTradeFailed();
    // A whole packet of opcode 0x30, read from the sub-opcode on. Also does the main procedure's part of a
    // request (closing the shop, warehouse, inventory and NPC menus) and of a completed trade (the own gold,
    // the skill windows' checks).
    void MsgRecv_PerTrade(Packet& packet);

    PerTradeState State() const { return m_eState; }
    std::int32_t PartnerID() const { return m_iPartnerID; }
    const std::string& MessageKey() const { return m_szMessageKey; }
    PerTradeWindow* TradeWindow() const { return m_pTradeWnd.get(); }
    TradeGoldWindow* GoldWindow() const { return m_pGoldDlg.get(); }
    std::int32_t GoldOffered() const { return m_iGoldOffered; }
    // An own offer was sent and its result has not come (nor has the trade ended since).
    bool OfferWaiting() const { return m_bOfferWaiting; }
    // Set by the windows that send an offer.
    void SetOfferKind(OfferKind kind) { m_eOfferKind = kind; }
    OfferKind PendingOfferKind() const { return m_eOfferKind; }

private:
    void Send(std::initializer_list<std::uint8_t> bytes);
    void CloseMessageBox();
    // The request step of a 0x01 packet, with the closing of the windows around.
    void RequestReceived(std::int32_t id);
    void TradeCompleted(Packet& packet);
    void PartnerCancelled();
    // What a trade that ends settles first: the count entry answers as Cancel, and an offer still waiting
    // is given up (its pending move and the waiting flag end; its late result then changes nothing). The
    // offers themselves then come back, or go, by the end's own rule.
    void SettleOutstanding();
    // Removes the entry with its icon and empties the slot.
    void DeleteEntry(ItemSlot*& slot);
    // The entry back in the pane at slot p, or in the first free pane slot when p is taken or out of range;
    // removed when the pane is full.
    void ReturnToPane(ItemSlot* entry, int paneSlot);
    // A new entry for the rows with its icon (with the broken overlay when asked).
    ItemSlot* NewEntry(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, std::int32_t count,
                       std::int32_t durability, bool broken);

    std::int32_t m_iPartnerID = -1;
    std::int32_t m_iGoldOffered = 0;
    std::string m_szMessageKey;
    std::unique_ptr<PerTradeWindow> m_pTradeWnd;
    std::unique_ptr<TradeGoldWindow> m_pGoldDlg;
    PerTradeState m_eState = PERTRADE_IDLE;
    OfferKind m_eOfferKind = OFFER_GOLD;
    bool m_bOfferWaiting = false;
};
