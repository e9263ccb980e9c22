#pragma once
// The price confirmation of a stat or skill re-point: shows the price and sends the re-point order on OK.
// The re-point menu owns it and shows it as its child dialog.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CUIPointInitDlg : public CR4UIBase {
public:
    CUIPointInitDlg();
    ~CUIPointInitDlg() override;
    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Enter acts as OK, Escape as Cancel.
    bool HandleKeyDown(int key) override;
    // The price text ("string_gold").
    void SetPriceText(const std::string& text);
    const std::string& PriceText() const { return m_szPrice; }
    // Set for a stat re-point, clear for a skill re-point.
    bool StatRepoint = false;

private:
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIString* m_pStrGold = nullptr;
    std::string m_szPrice;
};
