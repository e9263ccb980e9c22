#pragma once
// The count entry of the NPC shop, the warehouse and the player trade: asks how many pieces of a countable
// item (or how much gold) to move, for the window that opened it. While it is open only the window named
// "base_tradeedit" gets the mouse.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>

class CCountableItemEditDlg : public CR4UIBase {
public:
    CCountableItemEditDlg();
    ~CCountableItemEditDlg() override;

    // Opens the entry for the window of that kind and a context (which area the move goes to); the prompt
    // asks for gold or for a count.
    void Open(std::uint8_t wndKind, std::uint8_t context, bool goldPrompt, bool gold);
    void Close();
    // The number typed.
    std::int32_t GetCount() const;
    void SetVisible(bool show) override;

    bool IsOpen() const { return m_bOpen; }
    std::uint8_t WndKind() const { return m_iWndKind; }
    std::uint8_t Context() const { return m_iContext; }
    bool IsGold() const { return m_bGold; }

private:
    bool m_bOpen = false;
    std::uint8_t m_iWndKind = 8;
    std::uint8_t m_iContext = 13;
    bool m_bGold = false;
};

// The one count entry of play (null outside it); the window set-up of play creates it.
extern CCountableItemEditDlg* CountableItemEditDlg;
