#pragma once
// The command bar of play: walk and run, attack, sit and stand, the character, inventory, skill and command
// windows, the camera, the party invite and leave buttons, the minimap and the exit menu. Each button calls
// a command of the main procedure; the commands show and hide the buttons.
#include "R4Base/ui/CR4UIBase.h"

class CUICmd : public CR4UIBase {
public:
    CUICmd();
    ~CUICmd() override;
};
