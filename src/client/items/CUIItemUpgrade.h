#pragma once
// The item upgrade: one bag item to upgrade and up to two materials (one of kind 255, one of another
// kind), picked from copies of the bag in the window's own pane, sent to the upgrade NPC after a
// confirmation; the server's result changes or destroys the item in the inventory, consumes the materials
// and plays a result animation (19 frames, then the covers slide apart). Only the result changes the
// inventory; the pane is rebuilt from it on every show.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <cstdint>
#include <vector>

class CR4UIArea;
class CR4UIButton;
class CR4UIImage;
class CR4UIString;
class CUIImageTooltipDlg;
class CUIMsgBoxOkCancel;
class Packet;
struct ItemSlot;

class CUIItemUpgrade : public CR4UIBase {
public:
    static constexpr int kPaneSlots = 28;
    static constexpr int kMaterials = 9;
    static constexpr int kFrames = 19;
    static constexpr std::uint8_t kNone = 255;
    static constexpr int kRequestBytes = 54;
    enum AnimState : std::uint8_t { AnimIdle, AnimResultArrived, AnimFrames, AnimFramesDone, AnimOpening };

    CUIItemUpgrade();
    ~CUIItemUpgrade() override;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    void OnChildDialogResult(int code, int result) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Tick() override;
    void Render() override;
    bool HandleKeyDown(int key) override;

    // The reply (opcode 0x5B sub 2, read position after the sub-opcode).
    void MsgRecv_ItemUpgrade(Packet& packet);

    // The item may be the target: none chosen yet, equipment kind 0..9 and grade Unique or Upgrade.
    bool CanBeTarget(const ItemSlot* entry) const;
    // The item may be added as a material: not busy, marked as material, and no material of its group
    // (kind 255 or any other kind) nor of both groups held yet.
    bool CanAddMaterial(const ItemSlot* entry) const;
    // Puts the target back and gives every material's unit back to the pane.
    void ClearSelection();
    // A running drag ends: the unit goes back to the pane entry, the copy is deleted.
    void CancelDrag();
    // The 54 bytes of the request for the current choice (materials sorted by item id, largest first).
    std::vector<std::uint8_t> BuildRequest() const;

    std::uint8_t Target() const { return m_byTarget; }
    std::uint8_t MaterialSource(int i) const { return m_bySources[std::size_t(i)]; }
    const ItemSlot* Material(int i) const { return m_materials[std::size_t(i)]; }
    const ItemSlot* PaneEntry(int i) const { return m_pane[std::size_t(i)]; }
    const ItemSlot* Dragged() const { return m_pDragged; }
    bool Busy() const { return m_byBusy != 0; }
    bool Succeeded() const { return m_bySuccess != 0; }
    std::uint8_t AnimationState() const { return m_eAnim; }
    int Frame() const { return m_iFrame; }
    CR4UIImage* FrameImage(bool success, int i) const { return (success ? m_pSuccessFrames : m_pFailFrames)[i]; }
    CR4UIImage* Cover(int i) const { return m_pCovers[i]; }
    CUIMsgBoxOkCancel* Confirmation() const { return m_pConfirm; }

    // The upgrade NPC, given by the choice window.
    int NpcId = -1;

private:
    void RebuildPane();
    void FreePane();
    void FreeMaterials();
    int PaneSlotOf(const CR4UIBase* icon) const;
    int MaterialOf(const CR4UIBase* icon) const;
    bool IsTargetIcon(const CR4UIBase* icon) const;
    bool OnResultArea(const CR4UIBase* icon) const;
    // The pane entry at slot gives a unit (countable ones only) or takes one back.
    void TakeUnit(int slot);
    void GiveUnit(int slot);
    void PlaceOnPane(int slot);
    void MakeTarget(int slot);
    bool AddMaterial(int slot, ItemSlot* copy, int area);
    void RightClick(CR4UIBase* icon);
    void Grab(CR4UIBase* icon);
    void Drop();
    UIRect DragRect() const;
    void StopAnimation();
    void HideFrames();
    void SendRequest();
    // Whether the bag entry at a result's target slot is the item the request named (any entry when no
    // request names that slot).
    bool TargetStillAt(const ItemSlot* entry, std::uint8_t slot) const;
    void RefreshGold();
    void ShowOnTop(CR4UIBase* child);

    std::uint8_t m_eAnim = AnimIdle;
    float m_fAnimTimer = 0.0f;
    int m_iFrame = 0;
    std::uint8_t m_bySuccess = 0;
    std::uint8_t m_byBusy = 0;
    UIRect m_rcCoverHome[2]{};
    CR4UIButton* m_pBtnClose = nullptr;
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIString* m_pTextGold = nullptr;
    CR4UIArea* m_pAreaUpgrade = nullptr;
    CR4UIArea* m_pAreaResult = nullptr;
    CR4UIArea* m_pPaneAreas[kPaneSlots] = {};
    CR4UIString* m_pPaneCounts[kPaneSlots] = {};
    CR4UIArea* m_pMaterialAreas[kMaterials] = {};
    CR4UIImage* m_pFailFrames[kFrames] = {};
    CR4UIImage* m_pSuccessFrames[kFrames] = {};
    CR4UIImage* m_pCovers[2] = {};
    CUIImageTooltipDlg* m_pTooltip = nullptr;
    CUIMsgBoxOkCancel* m_pConfirm = nullptr;
    ItemSlot* m_pDragged = nullptr;
    int m_iDraggedSlot = -1;
    std::array<ItemSlot*, kPaneSlots> m_pane{};
    std::array<ItemSlot*, kMaterials> m_materials{};
    std::array<std::uint8_t, kMaterials> m_bySources{};
    std::uint8_t m_byTarget = kNone;
    // The target of the request that waits for its result (slot kNone: none).
    struct SentTarget {
        std::uint32_t itemId = 0;
        std::uint8_t slot = kNone;
    } m_SentTarget;
};
