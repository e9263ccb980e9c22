#pragma once
// The repair cost tooltip shown beside the cursor over an item while the inventory is in repair mode. The
// inventory's frame update tells it each frame what lies under the cursor and what its repair costs; it
// shows the cost (red when the own gold does not cover it) and the durability, or that the item needs no
// repair. Once the window set-up has attached it, it is one of the UI manager's windows.
#include "R4Base/ui/CR4UIBase.h"
#include "client/entries/ItemSlot.h"

#include <array>
#include <cstdint>

class CR4UIString;

class CUIRepairTooltipDlg : public CR4UIBase, public ItemEntryWatcher {
public:
    static constexpr std::uint32_t kUnaffordableColor = 0xFFDD0000;

    CUIRepairTooltipDlg();
    ~CUIRepairTooltipDlg() override;

    void Release() override;
    // Binds "string_repairgold", "string_dur_max", "string_dur_current" and "string_title", shows "0" in
    // each and keeps their layout colours.
    void InitControls();
    // Hides the box and forgets the item shown (leaving repair mode).
    void Hide();
    // Places the box beside the cursor, rebuilds its texts when the item or the cost changed, and draws it.
    void Render() override;
    // A freed entry is no longer the one under the cursor nor the one shown.
    void ForgetEntry(const ItemSlot& freed) override;

    // What the inventory tells it each frame.
    bool showFlag = false;
    UIPoint cursor{};
    const ItemSlot* entry = nullptr;
    std::int32_t cost = 0;
    bool affordable = false;

    CR4UIString* Text(int i) const { return m_pStrings[std::size_t(i)]; }
    enum { kRepairGold, kDurMax, kDurCurrent, kTitle };

private:
    std::array<CR4UIString*, 4> m_pStrings{};
    std::array<std::uint32_t, 4> m_colors{};
    UIPoint m_ptLast{-1, -1};
    const ItemSlot* m_pShown = nullptr; // compared only, never read: the free path clears it
    std::uint32_t m_dwBasicShown = 0;
    std::int32_t m_iCostShown = -1;
};
