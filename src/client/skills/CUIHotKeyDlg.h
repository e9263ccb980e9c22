#pragma once
// The hot-key bar: eight pages of eight slots, each empty or a skill (or item skill) the number keys use;
// the entries are kept in the character's registry key.
#include "client/items/CR4UIWndBase.h"

#include <array>

struct ItemSlot;
struct __TABLE_UPC_SKILL;
struct __TABLE_ITEM_BASIC;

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

    // The skill of an entry: a hot key's entry keeps its skill's row in the place of the basic item row.
    static const __TABLE_UPC_SKILL* SkillRow(const ItemSlot* entry);
    // The entry that keeps a skill's row.
    static const __TABLE_ITEM_BASIC* AsEntryRow(const __TABLE_UPC_SKILL* skill);

    // [page][slot]; null for an empty slot.
    std::array<std::array<ItemSlot*, kSlots>, kPages> entries{};

private:
    int m_iPage = 0;
};
