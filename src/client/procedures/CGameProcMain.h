#pragma once
// The procedure of play. The main game subsystem fills it in; so far it holds the members the shell and
// the toolkit read (all windows absent) and answers only the base opcodes.
#include "client/procedures/CGameProcedure.h"

#include <cstdint>

class CR4UIBase;

class CGameProcMain : public CGameProcedure {
public:
    CGameProcMain() = default;
    ~CGameProcMain() override = default;

    void Tick() override;
    void Render() override;
    bool ProcessPacket(Packet& packet) override;
    void ReleaseSound() {}

    // Windows of play (null until the in-game interface exists).
    CR4UIBase* m_pUIChatDlg = nullptr;
    CR4UIBase* m_pUIMsgDlg = nullptr;
    CR4UIBase* m_pUIHelp = nullptr;
    CR4UIBase* m_pUIPartyOrForce = nullptr;
    CR4UIBase* m_pUIHotKeyDlg = nullptr;
    CR4UIBase* m_pUIExitMenu = nullptr;
    CR4UIBase* m_pUIDropInfo = nullptr;
    CR4UIBase* m_pUIRankings = nullptr;

    // Exit countdown in seconds (-1 idle) and what happens at its end (2 quit, 1 back to the character list).
    float m_fExitCountdown = -1.0f;
    std::uint8_t m_iExitMode = 0;
};
