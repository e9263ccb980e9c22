#include "client/hud/CUIExitMenu.h"

#include "R4Base/base/StandIn.h"

CUIExitMenu::CUIExitMenu() { WF_STANDIN(CUIExitMenu); }

CUIExitMenu::~CUIExitMenu() = default;
