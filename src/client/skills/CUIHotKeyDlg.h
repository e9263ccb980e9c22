#pragma once
// The hot-key bar: eight pages of eight slots, each empty or a skill (a class skill from the skill tree or
// an item skill from the inventory) that its number key, a left click or, once chosen by a right click, a
// right double click uses. It draws the cooldown over each skill, the count of the item a skill consumes
// and the name of the skill under the mouse. The entries are kept below the character's key of the
// settings store as "Count" (int32) and "Data<n>" (int32 page, slot, skill id).
#include "R4Base/ui/UIDraw.h"
#include "client/items/CR4UIWndBase.h"

#include <array>
#include <cstdint>
#include <vector>

class CR4UIString;
struct ItemSlot;
struct __TABLE_UPC_SKILL;
struct __TABLE_ITEM_BASIC;

class CUIHotKeyDlg : public CR4UIWndBase {
public:
    static constexpr int kPages = 8;
    static constexpr int kSlots = 8;
    // "Count" above this loads nothing.
    static constexpr std::uint32_t kMaxStoredCount = 65;
    // The cooldown fan: segments of a full circle, and the most vertices a clipped fan has (centre, the
    // arc, and the four corners of the icon).
    static constexpr int kFanSegments = 64;
    static constexpr int kMaxFanVertices = 1 + kFanSegments + 1 + 4;
    static constexpr std::uint32_t kFanColour = 0x80FF0000;

    CUIHotKeyDlg();
    ~CUIHotKeyDlg() override;

    void Release() override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    // Rebuilds the bar from the settings store (the icon update of this window).
    void InitIconUpdate() override { LoadHotKeys(); }
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;
    // An inventory item dropped on a slot: its item skill goes there. Always false: the item stays.
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;

    // Shows the icons of that page and hides the others'.
    void SetHotKeyPage(int page);
    // Rebuilds the entries from the settings store, and writes them back.
    virtual void LoadHotKeys();
    void SaveHotKeys();
    // Removes every entry of all pages (page, selection and store stay).
    void ReleaseItems();
    // One key of the bar as the settings store keeps it.
    struct Record {
        std::int32_t page, slot, skillId;
    };
    // The keys on the bar now, in page and slot order.
    std::vector<Record> Records() const;
    // Rebuilds the bar from records, skipping what a load skips, and saves it.
    void Restore(const std::vector<Record>& records);
    // Greys out or enables every entry by what the own character can use now.
    void UpdateDisableCheck();
    // Uses the skill of the slot chosen by a right click on the current target; its result, false without one.
    bool EffectTriggerByMouse();
    // Puts the dragged skill (g_SkillIconDrag) into a slot of the shown page, replacing what was there.
    void PlaceDraggedSkill(int slot);
    // The first empty slot of the shown page, or -1.
    int FirstFreeSlot() const;
    // Puts an item skill into a slot of the shown page (the inventory's right click) and saves.
    bool PlaceItemSkill(int slot, const __TABLE_UPC_SKILL* skill);
    // The first slot area under the cursor, or -1.
    int GetSlotAtCursor() const;

    int Page() const { return m_iPage; }
    int SelectedSlot() const { return m_iSelectedSlot; }
    int SelectedPage() const { return m_iSelectedPage; }

    // The skill of an entry: a hot key's entry keeps its skill's row in the place of the basic item row.
    static const __TABLE_UPC_SKILL* SkillRow(const ItemSlot* entry);
    // The entry that keeps a skill's row.
    static const __TABLE_ITEM_BASIC* AsEntryRow(const __TABLE_UPC_SKILL* skill);

    // The cooldown fan over an icon's region with the remaining share f (0..1) of the cooldown: the centre,
    // then (int)(f x 64) + 1 points on the circle through the region's corners, from the top counter-
    // clockwise. Fewer than one segment: 0 vertices. Returns the vertex count.
    static int CooldownFan(const UIRect& region, float f, UIColorVertex (&out)[kMaxFanVertices]);
    // The same fan cut to the region (what is drawn): the circle points are pulled onto the region's
    // edges and the corners the fan sweeps over are added.
    static int ClippedCooldownFan(const UIRect& region, float f, UIColorVertex (&out)[kMaxFanVertices]);

    // [page][slot]; null for an empty slot.
    std::array<std::array<ItemSlot*, kSlots>, kPages> entries{};

private:
    ItemSlot* NewEntry(const __TABLE_UPC_SKILL* skill, const std::string& iconFile, int slot, std::uint32_t style);
    void RemoveEntry(int page, int slot);
    // Puts one record's skill on the bar; false for a record a load skips.
    bool PlaceRecord(const Record& record);
    UIRect GetDragRect() const;
    UIRect SlotRect(int slot) const;
    ItemSlot* DraggedEntry() const;
    void DisplaySkillIconTooltip(ItemSlot* entry);
    void RenderCooldown(const ItemSlot& entry);

    int m_iGrabOffsetX = 0;
    int m_iGrabOffsetY = 0;
    int m_iPage = 0;
    int m_iSelectedSlot = -1;
    int m_iSelectedPage = -1;
    CR4UIString* m_pNameStrings[kSlots] = {};
    CR4UIString* m_pCountStrings[kSlots] = {};
};
