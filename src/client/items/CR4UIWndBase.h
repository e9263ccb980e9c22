#pragma once
// The base of every window that shows entries as icons (inventory, NPC shop, loot, warehouse, player
// trade, skill tree, hot-key bar): the drag-and-drop protocol of item and skill icons, slot look-ups by
// index, icon highlights and the item sounds. The window set-up gives each icon window its kind with
// InitIconWnd, then UI type 12 and state 0; the UI manager finds drop targets by that type. While one of
// its icons is dragged the window is in state 12 and keeps receiving the mouse outside its region.
//
// The five item sounds and the overlay image the icons draw their tints with are shared by all icon
// windows: made with the first window and deleted with the last one.
#include "R4Base/ui/CR4UIBase.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"

class CR4SndObj;
class CR4UIArea;
class CR4UIIcon;
class CR4UIImage;
class CR4UIString;
struct __TABLE_ITEM_BASIC;

class CR4UIWndBase : public CR4UIBase, public ItemEntryWatcher {
public:
    // Sound-table numbers of the shared sounds.
    static constexpr int kSoundItem = 2000, kSoundRepair = 2001, kSoundItemClass1 = 2002,
                         kSoundItemClass2 = 2003, kSoundGold = 3000;

    CR4UIWndBase();
    ~CR4UIWndBase() override;

    // Hidden: 0. Being moved: follows the cursor until the left button is released. Otherwise the region
    // test (the window's tooltip while inside), then the children front to back; unlike the plain
    // element, it goes on while the previous point was inside or an icon of it is dragged (state 12) and
    // does not stop at a child dialog. A left press in the movable rect starts moving the window unless
    // MayStartMoving says no.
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
    // An entry is being freed (ItemSlot.h): a drag of this window's own of it (SelectedIconInfo or
    // g_SkillIconDrag naming this window's kind) ends, state 0 and highlights cleared. Windows that keep
    // more about an entry forget that too and call this.
    void ForgetEntry(const ItemSlot& entry) override;
    // The sound of the item's class (none without a row); the gold and repair sounds.
    virtual void PlayItemSound(const __TABLE_ITEM_BASIC* basic);
    virtual void PlayGoldSound();
    virtual void PlayRepairSound();

    UIWndKind WndKind() const { return m_eWndKind; }

    // The sound-table number PlayItemSound plays for a row (by basic id / 100000000: 1 and 2 their own
    // sounds, others the default); 0 without a row.
    static int ItemSoundId(const __TABLE_ITEM_BASIC* basic);
    // The image the icons draw their tints with (null while no icon window exists), and how many icon
    // windows exist.
    static CR4UIImage* OverlayImage() { return s_pOverlay; }
    static int InstanceCount() { return s_iInstances; }

    // The rectangle a dragged icon is drawn in: the size of the window's slot area (areaType, 0) centred on
    // the point (half of each side, truncated, either way); empty without such an area.
    UIRect DragRect(UIAreaType firstArea, const UIPoint& cursor);
    // Puts an icon onto a rectangle: its region and its movable rect.
    static void PlaceIcon(CR4UIIcon* icon, const UIRect& rect);

protected:
    // Whether a left press in the movable rect may start moving the window now (the inventory stays put
    // while the NPC shop is shown).
    virtual bool MayStartMoving() const { return true; }

    UIWndKind m_eWndKind = WndKindNone;

private:
    static void PlayShared(int index);

    static int s_iInstances;
    static CR4SndObj* s_pSounds[5];
    static CR4UIImage* s_pOverlay;
};
