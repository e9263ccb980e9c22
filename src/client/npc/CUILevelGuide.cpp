#include "client/npc/CUILevelGuide.h"

#include "R4Base/base/StandIn.h"

CUILevelGuide::CUILevelGuide() { WF_STANDIN(CUILevelGuide); }

CUILevelGuide::~CUILevelGuide() = default;
