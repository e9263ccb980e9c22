#pragma once
// The choice between the two upgrade kinds an upgrade NPC offers; the first opens the item upgrade.
#include "R4Base/ui/CR4UIBase.h"

class CUIUpgradeSelect : public CR4UIBase {
public:
    CUIUpgradeSelect();
    ~CUIUpgradeSelect() override;

    void SetVisible(bool show) override;

    // The upgrade NPC, stored when the server opens the choice.
    int NpcId = -1;
};
