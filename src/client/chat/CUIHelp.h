#pragma once
// The help window: up to three pages of the layout ("Page0".."Page2") with buttons to turn them and to
// close the window.
#include "R4Base/ui/CR4UIBase.h"

class CUIHelp : public CR4UIBase {
public:
    CUIHelp();
    ~CUIHelp() override;

    void SetVisible(bool show) override;
};
