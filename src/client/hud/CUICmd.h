#pragma once
// The command bar of play: walk and run, attack, sit and stand, the character, inventory, skill and command
// windows, the camera, the party invite and leave buttons, the minimap and the exit menu. Each button calls
// a command of the main procedure; the commands show and hide the buttons. While the NPC shop is open the
// bar does nothing.
//
// Buttons bound at load (each may be missing): btn_control, btn_walk, btn_run, btn_attack, btn_stand (hidden
// at load), btn_sit, btn_character, btn_inventory, btn_option (the chat command list), btn_camera, btn_invite,
// btn_disband, btn_skill, btn_exit and btn_map.
#include "R4Base/ui/CR4UIBase.h"

class CR4UIButton;

class CUICmd : public CR4UIBase {
public:
    CUICmd();
    ~CUICmd() override;

    bool Load(File& file) override;
    // Consumes every message.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

private:
    // Invites the own target into the party: a living user that is no enemy.
    void InviteTarget();
    // Asks whether to remove the selected member, disband or leave the party.
    void ConfirmLeave();

    CR4UIButton* m_pBtnControl = nullptr;
    CR4UIButton* m_pBtnWalk = nullptr;
    CR4UIButton* m_pBtnRun = nullptr;
    CR4UIButton* m_pBtnAttack = nullptr;
    CR4UIButton* m_pBtnStand = nullptr;
    CR4UIButton* m_pBtnSit = nullptr;
    CR4UIButton* m_pBtnCharacter = nullptr;
    CR4UIButton* m_pBtnInventory = nullptr;
    CR4UIButton* m_pBtnOption = nullptr;
    CR4UIButton* m_pBtnCamera = nullptr;
    CR4UIButton* m_pBtnInvite = nullptr;
    CR4UIButton* m_pBtnDisband = nullptr;
    CR4UIButton* m_pBtnSkill = nullptr;
    CR4UIButton* m_pBtnExit = nullptr;
    CR4UIButton* m_pBtnMap = nullptr;
};
