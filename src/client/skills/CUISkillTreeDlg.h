#pragma once
// The skill tree: the skills of the own class in five categories (common, the three trees of the class
// line, master) of seven pages with six slots, the free skill points and the points of each tree; a skill
// is dragged (as a copy) onto the hot-key bar, or put there by a right click. It slides in from the right
// edge of the screen.
#include "client/items/CR4UIWndBase.h"
#include "client/ui/WindowSlide.h"

#include <array>
#include <string>

class CR4UIString;
struct __TABLE_UPC_SKILL;

class CUISkillTreeDlg : public CR4UIWndBase {
public:
    static constexpr int kPointCounters = 9;
    static constexpr int kCategories = 5;
    static constexpr int kPages = 7;
    static constexpr int kSlots = 6;

    CUISkillTreeDlg();
    ~CUISkillTreeDlg() override;

    void Release() override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;
    bool HandleKeyDown(int key) override;
    bool HandleMouseWheel(int delta) override;
    void SetVisible(bool show) override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    void InitIconWnd(UIWndKind kind) override;
    // Rebuilds every entry from the skill table for the own class, level and tree points.
    void InitIconUpdate() override;
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;

    // Starts the slide-out (a dragged copy is dropped).
    void Close();
    // Greys out or enables every skill icon by what the own character can use now.
    void UpdateDisableCheck();
    // The tab buttons of the own class line, and the class pictures and master mark.
    void UpdateClassTabs();
    void UpdateMasterTab();
    // Shows one page of one category (nothing outside 0..4, 0..6).
    void SetPage(int category, int page);
    // Spends a free point on tree 1..8, or says why not.
    void SpendSkillPoint(int tree);

    int Category() const { return m_iCategory; }
    int Page() const { return m_iPage; }
    // Whether one of the tree's entries holds this skill.
    bool HasSkill(std::uint32_t skillId) const;
    // Whether the own character has unlocked the skill (level or tree points); false for other tree kinds.
    bool IsUnlocked(const __TABLE_UPC_SKILL& skill) const;
    // The first of the six slot areas under the cursor, or -1.
    int GetSlotAtCursor() const;

    // [0] the free skill points, [1..8] the points of the eight trees; written by the handlers of play.
    std::array<int, kPointCounters> skillPoints{};

    // The slide in from the right edge and out again, and the slot a right press chose (-1 none); the
    // skill-tree command starts the slide-in and resets the slot.
    WindowSlide slide;
    int rightPressSlot = -1;

    // [category][page][slot]; null = empty.
    std::array<std::array<std::array<ItemSlot*, kSlots>, kPages>, kCategories> entries{};

private:
    void AddSkillIcon(const __TABLE_UPC_SKILL* skill, int category, bool unlocked);
    void Refresh();
    void ShowSkillInfo(const ItemSlot* entry);
    void ShowImageGroup(const std::string& word, bool visible, const std::string& second = {});
    UIRect GetDragRect() const;
    // A copy of the entry for a drag: same icon file and row, a new icon under this window.
    ItemSlot* MakeDragCopy(const ItemSlot* entry) const;
    void DestroyDragCopy();
    void FreeAllEntries();
    void ShowInfoLine(CR4UIString* line, const std::string& text);
    void RenderTabHint();

    int m_iCategory = 0;
    int m_iPage = 0;
    CR4UIString* m_pStrInfo = nullptr;
    CR4UIString* m_pStrMP = nullptr;
    CR4UIString* m_pStrPoint = nullptr;
    CR4UIString* m_pStrItem[3] = {};
};
