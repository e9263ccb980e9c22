#pragma once
// The base of every window that shows entries as icons (inventory, NPC shop, loot, warehouse, player
// trade, skill tree, hot-key bar): the drag-and-drop protocol of item and skill icons, slot look-ups by
// index, icon highlights and the item sounds. The window set-up gives each icon window its kind with
// InitIconWnd, then UI type 12 and state 0; the UI manager finds drop targets by that type. While one of
// its icons is dragged the window is in state 12 and keeps receiving the mouse outside its region.
#include "R4Base/ui/CR4UIBase.h"
#include "client/items/UIIconCodes.h"

class CR4UIArea;
class CR4UIIcon;
class CR4UIString;
struct ItemSlot;
struct __TABLE_ITEM_BASIC;

class CR4UIWndBase : public CR4UIBase {
public:
    CR4UIWndBase();
    ~CR4UIWndBase() override;

    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    // Stores the window kind; the windows bind their fixed children here (the item windows also make
    // their item tooltip).
    virtual void InitIconWnd(UIWndKind kind);
    // Creates the icons of the occupied slots and places them on their areas.
    virtual void InitIconUpdate() {}
    // The first direct area child of that area type whose identifier is the decimal text of index ("-1"
    // for -1), or null.
    virtual CR4UIArea* GetChildAreaByIndex(UIAreaType areaType, int index);
    // The first direct string child whose identifier is the decimal text of index, or null.
    virtual CR4UIString* GetChildStringByIndex(int index);
    // Clears the hover highlight (style 0x1000) of every direct icon child.
    virtual void ClearIconHighlights();
    // The entry of the window's slots whose icon is this widget, or null.
    virtual ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) { return nullptr; }
    // Puts the dragged icon back onto the area of its source slot.
    virtual void IconRestore() {}
    // The dragged entry dropped at a screen point: true when the window took it (and sent what it needs).
    virtual bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) { return false; }
    // The drag ended over no icon window: highlights cleared, state 0.
    virtual void CancelIconDrop() {}
    // The sound of the item's class (none without a row); the gold and repair sounds.
    virtual void PlayItemSound(const __TABLE_ITEM_BASIC* basic);
    virtual void PlayGoldSound();
    virtual void PlayRepairSound();

    UIWndKind WndKind() const { return m_eWndKind; }

protected:
    UIWndKind m_eWndKind = WndKindNone;
};
