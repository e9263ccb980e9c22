#pragma once
// The ending screen shown for a moment at shut-down: the nation's layout centred on the view port, drawn
// as one whole frame.
#include "R4Base/ui/CR4UIBase.h"

class CUIEndingDisplay : public CR4UIBase {
public:
    CUIEndingDisplay() = default;
    ~CUIEndingDisplay() override = default;

    // Centres the screen, then clear, the children, present.
    void Render() override;
};
