#pragma once
// The hot-key bar: eight pages of eight slots, each empty or a skill (or item skill) the number keys use;
// the entries are kept in the character's registry key.
#include "client/items/CR4UIWndBase.h"

#include <array>

struct ItemSlot;

class CUIHotKeyDlg : public CR4UIWndBase {
public:
    CUIHotKeyDlg();
    ~CUIHotKeyDlg() override;

    static constexpr int kPages = 8;
    static constexpr int kSlots = 8;

    // Shows the icons of that page and hides the others'.
    void SetHotKeyPage(int page);
    // Creates the entries from the character's registry key, and writes them back.
    virtual void LoadHotKeys();
    void SaveHotKeys();
    // Removes every entry of all pages.
    void ReleaseItems();
    // Greys out or enables every entry by what the own character can use now.
    void UpdateDisableCheck();
    // Uses the skill of the slot the bar last remembered from the mouse; its result, false without one.
    bool EffectTriggerByMouse();
    // Puts the dragged skill (g_SkillIconDrag) into a slot of the shown page.
    void PlaceDraggedSkill(int slot);

    int Page() const { return m_iPage; }

    // [page][slot]; null for an empty slot.
    std::array<std::array<ItemSlot*, kSlots>, kPages> entries{};

private:
    int m_iPage = 0;
};
