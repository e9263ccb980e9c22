#pragma once
// The death dialog: the dead player revives in town, or on the spot for revival items (the own level x 3
// of them, from level 6). It sends one regeneration request per death: the flag that guards it clears
// when the server's revival arrives, so a later death can revive again.
#include "R4Base/ui/CR4UIBase.h"
#include "client/ui/CUIMessageBox.h"

#include <cstdint>

class CR4UIString;

class CUIDead : public CR4UIBase {
public:
    static constexpr std::uint32_t kRevivalItem = 379006000;
    static constexpr int kItemsPerLevel = 3;
    static constexpr int kLowestLevelOnTheSpot = 6;

    CUIDead();
    ~CUIDead() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    // The UI manager's show rules hide other windows with the second flag: those calls are ignored, so
    // no other window hides the dialog.
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void OnChildDialogResult(int code, int result) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    // Choice 1 in town, 2 on the spot; nothing while a request of this dialog or of the own player is out.
    void MsgSend_Regeneration(std::uint8_t choice);
    // The own character died: the dialog shows clear of the death box (which is drawn over every window),
    // below it or, without room there, above it, across the middle of the screen; its own question
    // then stands over the dialog, where the death box does not hide it. A dialog already shown stays.
    void Open(const UIRect& deathBox);
    // The server revived the own character: the dialog and its question go, and it may send again.
    void OnRegenerated();
    bool Sent() const { return m_bSent; }
    // The revival items the inventory carries, equipment and bag together.
    static int CountRevivalItems();
    CUIMessageBox& MessageBox() { return m_MsgBox; }

private:
    void AskOnTheSpot();

    CR4UIString* m_pTextAlive = nullptr;
    CR4UIString* m_pTextTown = nullptr;
    CUIMessageBox m_MsgBox;
    bool m_bSent = false;
};
