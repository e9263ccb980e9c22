#pragma once
// The count entry of the NPC shop, the warehouse and the player trade: asks how many pieces of a countable
// item (or how much gold) to move, for the window that opened it after it prepared the pending move. OK
// hands the number to that window, which checks it, moves the count at once and sends the request; Cancel
// has the window undo its preparation. While it is open and the shop or the warehouse shows, only the
// window named "base_tradeedit" gets the mouse. The number stays in the edit after closing: the shop's and
// the warehouse's replies read it again to undo a refused move.
#include "R4Base/ui/CR4UIBase.h"
#include "client/entries/ItemSlot.h"

#include <cstdint>

class CR4UIButton;

class CCountableItemEditDlg : public CR4UIBase, public ItemEntryWatcher {
public:
    // Contexts: towards the player (buy, take out), away from the player (sell, put in), a trade offer.
    static constexpr std::uint8_t kContextToPlayer = 2, kContextTradeOffer = 3, kContextFromPlayer = 8,
                                  kContextNone = 13;

    CCountableItemEditDlg();
    ~CCountableItemEditDlg() override;

    bool Load(File& file) override;
    // Opens the entry for the window of that kind and a context; the prompt asks for gold (text 6033) or
    // for a count (text 6034). The edit is emptied and takes the keyboard focus; the dialog is centred on
    // the shop, trade or warehouse window that opened it.
    virtual void Open(std::uint8_t wndKind, std::uint8_t context, bool goldPrompt, bool gold);
    virtual void Close();
    // The number typed (leading digits; 0 when there are none).
    std::int32_t GetCount() const;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape presses Cancel, Enter presses OK.
    bool HandleKeyDown(int key) override;
    void SetVisible(bool show) override;
    // With pressCancel the owning window's preparation is undone first (its window is closing).
    void SetVisibleQuiet(bool show, bool pressCancel = false, bool applyRules = false) override;
    // An entry of the move it asks about (the pending move's moved or swapped entry) is being freed: the
    // entry is answered as Cancel, so the owning window undoes its preparation while the entry still stands.
    void ForgetEntry(const ItemSlot& entry) override;

    bool IsOpen() const { return m_bOpen; }
    std::uint8_t WndKind() const { return m_iWndKind; }
    std::uint8_t Context() const { return m_iContext; }
    bool IsGold() const { return m_bGold; }

private:
    void Ok();
    void Cancel();

    bool m_bOpen = false;
    std::uint8_t m_iWndKind = 8;
    std::uint8_t m_iContext = kContextNone;
    bool m_bGold = false;
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
};

// The one count entry of play (null outside it); the window set-up of play creates it.
extern CCountableItemEditDlg* CountableItemEditDlg;

// The number at the start of a text (atol: optional blanks and sign, then digits; 0 when there are none),
// held to the 32-bit range.
std::int32_t LeadingNumber(const std::string& text);
