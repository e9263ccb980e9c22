#include "client/chat/CUIChat2.h"

#include "R4Base/base/StandIn.h"

CUIChat2::CUIChat2() { WF_STANDIN(CUIChat2); }

CUIChat2::~CUIChat2() = default;
