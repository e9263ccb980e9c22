#include "client/skills/CUIGenie.h"

#include "R4Base/base/StandIn.h"

CUIGenie::CUIGenie() = default;

CUIGenie::~CUIGenie() = default;

void CUIGenie::GenieTick() { WF_STANDIN(CUIGenie::GenieTick); }
