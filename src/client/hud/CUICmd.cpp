#include "client/hud/CUICmd.h"

#include "R4Base/base/StandIn.h"

CUICmd::CUICmd() { WF_STANDIN(CUICmd); }

CUICmd::~CUICmd() = default;
