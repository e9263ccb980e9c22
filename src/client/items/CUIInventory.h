#pragma once
// The inventory: the 14 equipment slots and the 28 bag slots of the own character, the gold and the weight,
// a view of the own character wearing the equipment, the destroy confirmation, and the repair mode the
// NPC menu opens it in. It slides in from the right screen edge when opened and out again when closed.
// It owns its entries and its repair manager; the NPC shop, the warehouse and the player trade take the
// bag entries into their own panes while they are open and give them back.
//
// Moves between its slots follow the one-request rule of item moves (PendingIconMove): the entries move at
// once, the request goes out, and the server's answer keeps or undoes the move.
#include "client/items/BagLoan.h"
#include "client/items/CR4UIWndBase.h"
#include "client/ui/WindowSlide.h"

#include <array>
#include <cstdint>
#include <memory>

class CItemRepairMgr;
class CR4UIArea;
class CR4UIString;
class CUIImageTooltipDlg;
struct ItemSlot;
struct __IconPosition;
struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;

class CUIInventory : public CR4UIWndBase {
public:
    CUIInventory();
    ~CUIInventory() override;

    static constexpr int kEquipmentSlots = 14;
    static constexpr int kBagSlots = 28;
    // Slot areas of SetSlotItem (and of the icon positions of its entries).
    static constexpr int kAreaEquipment = 0;
    static constexpr int kAreaBag = 1;
    // The hands: the right-hand item (plug 0) and the left-hand item (plug 1).
    static constexpr int kRightHand = 6;
    static constexpr int kLeftHand = 8;
    // Right-press slots: 0..13 equipment, 14..41 bag.
    static constexpr int kNoSlot = -1;
    // The cursors of repair mode: the repair cursor and the one shown while a repair waits.
    static constexpr int kRepairCursor = 7;
    static constexpr int kWaitCursor = 6;
    // Message-window colours of refusals and of a broken item.
    static constexpr std::uint32_t kRefusalColor = 0xFFFF3B3B;

    void Release() override;
    // Shows or hides with the UI manager's show rules; the right-press slot is forgotten.
    void SetVisible(bool show) override;
    // Sets the visible flag; with reset it also leaves repair mode, puts a dragged icon back, clears the
    // state and highlights and hides the item tooltip; with applyRules the show rules as SetVisible.
    void SetVisibleQuiet(bool show, bool reset = false, bool applyRules = false) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    // The slide, the character view's model, the children, and the repair mode's cursor work.
    void Tick() override;
    void Render() override;
    // Escape closes (or cancels the destroy confirmation); Enter confirms it.
    bool HandleKeyDown(int key) override;

    // Binds "area_char", "area_samma" and "text_weight", makes the item tooltip, stores the kind.
    void InitIconWnd(UIWndKind kind) override;
    // Gives every occupied slot an icon on its area (entries that have one keep it).
    void InitIconUpdate() override;
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;
    // The selected entry's icon back onto its slot's area.
    void IconRestore() override;
    // A drag of its own dropped on the window: the destroy confirmation, or a move between its slots.
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;
    // A drag of its own ended over no icon window: highlights cleared, state 0.
    void CancelIconDrop() override;
    // A freed entry: its drag, its hover, and a destroy question about it end.
    void ForgetEntry(const ItemSlot& entry) override;

    // Opens the window in a mode (1 plain, 2 repair) and starts sliding it in.
    void Open(int mode);
    // Starts sliding out; with keepInRepairMode true nothing happens while repairing.
    void Close(bool keepInRepairMode);
    // "text_gold" shows the own gold.
    void GoldUpdate();
    // Deletes every equipment and bag entry with its icon.
    void ReleaseItem();
    // One record of the item-count packet: the same item keeps its entry with the new count (count 0
    // removes it); another item replaces the entry. Unknown items and slots out of range are logged.
    void SetSlotItem(int area, int slot, int count, std::uint32_t itemId, int durability);
    // An equipment entry's durability; at 0 its icon turns red and the message window names the item.
    void DurabilityChange(int slot, int durability);
    // The count of the first bag entry of that full item number (its durability for items counted by their
    // durability); 0 when the bag holds none.
    std::int32_t GetCountInInvByID(std::uint32_t itemId) const;
    // The reply to an equipment or bag move (1: done, else undone) and to a destroy (1: done). Each acts
    // only on a record of its own kind: a move reply leaves the destroy question's record alone, and a
    // destroy reply without a destroy waiting changes nothing (logged).
    void ReceiveResultFromServer(std::uint8_t result);
    void ReceiveDestroyResult(std::uint8_t result);

    // --- the equip rules and the moves ---
    // Whether the own character may use an item; a refusal tells the message window why.
    bool CheckItemRequirements(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext) const;
    // The equipment slot an entry goes to, -1 when it may not be equipped.
    int GetEquipSlotForItem(const ItemSlot* entry) const;
    // Whether the selected entry may go onto that equipment slot; for the hands it may choose the
    // entry displaced (PendingIconMove.swapped).
    bool CanEquipInSlot(int slot);
    // Whether the moved entry (PendingIconMove.moved) may go onto that equipment slot from another one.
    bool CanMoveBetweenEquipSlots(int slot) const;
    // Decides the target of the selected entry, fills PendingIconMove and sends the move; false (nothing
    // sent, nothing recorded) when the move is refused.
    bool SendMoveRequest();
    // SendMoveRequest, then the entries stand in their new slots at once.
    bool MoveItem(ItemSlot* entry);
    // The own character puts on or takes off an item of an equipment slot.
    void WearItemModel(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, int slot);
    void TakeOffItemModel(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, int slot);
    // Equip from the bag or take off into the bag, as a right click does.
    void AutoMove(ItemSlot* entry);

    int Mode() const { return m_iMode; }
    CItemRepairMgr& RepairMgr() { return *m_pRepairMgr; }
    CUIImageTooltipDlg* ItemTooltip() const { return m_pTooltip; }
    bool DestroyConfirmShown() const { return m_bDestroyConfirm; }
    // The "text_weight" string the state page writes; null without one.
    CR4UIString* WeightText() const;
    // The slot under a point: 0..13 equipment, 14..41 bag, -1 none (equipment areas first).
    int SlotAt(const UIPoint& point);
    // The area of a slot of one of the two slot kinds.
    CR4UIArea* SlotArea(int area, int slot);
    // The entry whose icon a mouse walk last marked as hovered (null: none).
    const ItemSlot* HoveredEntry() const { return m_pHovered; }

    std::array<ItemSlot*, kEquipmentSlots> equipment{};
    std::array<ItemSlot*, kBagSlots> bag{};
    // Where the bag's entries are while a window holds them; the server's bag records go there.
    BagLoan bagLoan{*this};

    // The slide in from the right edge and out again, and the slot a right press chose (-1 none); the
    // inventory command starts the slide-in and resets the slot.
    WindowSlide slide;
    int rightPressSlot = kNoSlot;

protected:
    // The inventory stays put while the NPC shop is shown.
    bool MayStartMoving() const override;

private:
    ItemSlot*& SlotRef(int area, int slot) { return area == kAreaEquipment ? equipment[std::size_t(slot)] : bag[std::size_t(slot)]; }
    void LeaveRepairMode();
    void TickSlide();
    void TickRepairMode();
    void PlaceEntryIcon(ItemSlot* entry, int area, int slot);
    // The entry (none: nothing) into a slot of the position, its icon onto the slot's area.
    void PutAt(ItemSlot* entry, const __IconPosition& pos);
    // Out of repair mode, mode 1, a dragged icon of its own back, state 0, highlights cleared.
    void ResetInteraction();
    void SendDestroyRequest();
    void HideDestroyConfirm();
    // Cancel of the destroy question: hidden, its record given up, the icon back on its slot.
    void CancelDestroyQuestion();
    void RenderCounts();
    void RenderGlows();
    bool UseItemSkill(ItemSlot* entry);
    int FirstEmptyBagSlot() const;
    bool Sliding() const { return slide.slidingIn || slide.slidingOut; }

    bool m_bDestroyConfirm = false;
    // PendingIconMove is the destroy question's (from the drop on "area_samma" to its Cancel or its reply).
    bool m_bDestroyRecord = false;
    int m_iMode = 1;
    std::unique_ptr<CItemRepairMgr> m_pRepairMgr;
    CR4UIArea* m_pAreaChar = nullptr;
    CR4UIBase* m_pAreaSamma = nullptr;
    CR4UIString* m_pWeight = nullptr;
    CUIImageTooltipDlg* m_pTooltip = nullptr;
    bool m_bAutoMove = false;
    const ItemSlot* m_pHovered = nullptr;
    UIPoint m_ptDrop{};  // where the entry being moved was dropped
    UIPoint m_ptMouse{}; // the cursor of the mouse event being handled (the icons' messages come within it)
};
