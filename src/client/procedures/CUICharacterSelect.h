#pragma once
// The character-selection window: buttons that turn the scene left and right, leave for the log-in
// screen, quit and delete, and the description of the character under the cursor.
#include "R4Base/ui/CR4UIBase.h"

class CR4UIString;

class CUICharacterSelect : public CR4UIBase {
public:
    CUICharacterSelect() = default;
    ~CUICharacterSelect() override = default;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    bool HandleKeyDown(int key) override;

    CR4UIBase* BtnLeft() const { return m_pBtnLeft; }
    CR4UIBase* BtnRight() const { return m_pBtnRight; }
    CR4UIBase* BtnExit() const { return m_pBtnExit; }
    CR4UIBase* BtnDelete() const { return m_pBtnDelete; }
    CR4UIBase* BtnBack() const { return m_pBtnBack; }
    CR4UIString* Text() const { return m_pText; }

private:
    CR4UIBase* m_pBtnLeft = nullptr;
    CR4UIBase* m_pBtnRight = nullptr;
    CR4UIBase* m_pBtnExit = nullptr;
    CR4UIBase* m_pBtnDelete = nullptr;
    CR4UIBase* m_pBtnBack = nullptr;
    CR4UIString* m_pText = nullptr;
};
