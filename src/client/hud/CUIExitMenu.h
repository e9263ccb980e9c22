#pragma once
// The exit menu of play: back to the character selection (btn_chr), the settings program (btn_option), quit
// (btn_exit), or cancel (btn_cancel). Out of combat a choice takes effect at once; within combat (the combat
// timer of play running) the first three start the exit countdown of the frame update instead: the chat
// shows text 7634, the exit mode is set (1 back to the character selection, 2 quit) and the menu closes. The
// settings program is never started at the end of a countdown.
#include "R4Base/ui/CR4UIBase.h"

class CR4UIButton;

class CUIExitMenu : public CR4UIBase {
public:
    CUIExitMenu();
    ~CUIExitMenu() override;

    // The base release, which deletes the buttons, and forgets them.
    void Release() override;
    bool Load(File& file) override;
    // Shown, the show rules of the interface manager apply to the menu; hidden, they apply to the windows
    // left and the four buttons lose their pressed look.
    void SetVisible(bool show) override;
    // False without a sender, true otherwise.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    CR4UIButton* CharacterButton() const { return m_pBtnChr; }
    CR4UIButton* OptionButton() const { return m_pBtnOption; }
    CR4UIButton* ExitButton() const { return m_pBtnExit; }
    CR4UIButton* CancelButton() const { return m_pBtnCancel; }

private:
    // The exit countdown of play with that exit mode; nothing without a chat window.
    void StartCountdown(std::uint8_t mode);

    CR4UIButton* m_pBtnChr = nullptr;
    CR4UIButton* m_pBtnOption = nullptr;
    CR4UIButton* m_pBtnExit = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
};
