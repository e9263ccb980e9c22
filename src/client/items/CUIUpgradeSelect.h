#pragma once
// The choice between the two upgrade kinds an upgrade NPC offers; the first opens the item upgrade, the
// second is not offered by this client yet.
#include "R4Base/ui/CR4UIBase.h"

class CR4UIButton;

class CUIUpgradeSelect : public CR4UIBase {
public:
    CUIUpgradeSelect();
    ~CUIUpgradeSelect() override;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // The upgrade NPC, stored when the server opens the choice.
    int NpcId = -1;

private:
    CR4UIButton* m_pBtnUpgrade1 = nullptr;
    CR4UIButton* m_pBtnUpgrade2 = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
};
