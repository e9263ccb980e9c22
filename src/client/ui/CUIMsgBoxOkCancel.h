#pragma once
// A small OK/Cancel window that other windows show as their child dialog; it only reports the answer
// (1 OK, 2 Cancel) to its owner through OnChildDialogResult.
#include "R4Base/ui/CR4UIBase.h"

class CUIMsgBoxOkCancel : public CR4UIBase {
public:
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    CR4UIButton* BtnOk() const { return m_pBtn_OK; }
    CR4UIButton* BtnCancel() const { return m_pBtn_Cancel; }
    CR4UIString* TextMessage() const { return m_pText_Msg; }

private:
    CR4UIButton* m_pBtn_OK = nullptr;
    CR4UIButton* m_pBtn_Cancel = nullptr;
    CR4UIString* m_pText_Msg = nullptr;
};
