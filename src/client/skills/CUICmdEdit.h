#pragma once
// The entry of a command's argument, opened by the command list for the one command that needs one: it
// shows the command word and runs "/" + word + " " + argument on OK.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CR4UIButton;
class CR4UIEdit;
class CR4UIString;

class CUICmdEdit : public CR4UIBase {
public:
    CUICmdEdit();
    ~CUICmdEdit() override;

    void Release() override;
    bool Load(File& file) override;
    // Hiding takes the keyboard focus from the entry first; nothing when the visibility stays.
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // Brings the window to the front with the word shown and the entry focused (the command list).
    void Open(const std::string& word);

    CR4UIString* CmdString() const { return m_pCmdString; }
    CR4UIEdit* CmdEdit() const { return m_pCmdEdit; }
    const std::string& LastArgument() const { return m_szLastArgument; }

private:
    CR4UIString* m_pCmdString = nullptr;
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIEdit* m_pCmdEdit = nullptr;
    std::string m_szLastArgument;
};
