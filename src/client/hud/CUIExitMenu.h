#pragma once
// The exit menu of play: back to the character selection, the settings program, quit, or cancel. Outside
// combat a choice takes effect at once; within combat it starts the exit countdown of the frame update.
#include "R4Base/ui/CR4UIBase.h"

class CUIExitMenu : public CR4UIBase {
public:
    CUIExitMenu();
    ~CUIExitMenu() override;
};
