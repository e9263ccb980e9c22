#pragma once
// The editor of the player's own trade board entry: title (18 bytes), price (8) and memo (40). It answers
// its owner, the board, with result 1 (OK) or 2 (Cancel).
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CUITradeBBSEditDlg : public CR4UIBase {
public:
    CUITradeBBSEditDlg();
    ~CUITradeBBSEditDlg() override;
    void Release() override;
    bool Load(File& file) override;
    // Showing empties the fields and focuses the title; hiding empties them and drops the focus.
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape cancels, Enter confirms, Tab moves to the next field.
    bool HandleKeyDown(int key) override;

    std::string Title() const;
    std::string Memo() const;
    // The price field by its leading digits (0 when none).
    std::int32_t Price() const;

private:
    void Answer(int result);

    CR4UIEdit* m_pEditTitle = nullptr;
    CR4UIEdit* m_pEditPrice = nullptr;
    CR4UIEdit* m_pEditMemo = nullptr;
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
};
