#include "client/chat/CUIMessageWnd2.h"

#include "R4Base/base/StandIn.h"

CUIMessageWnd2::CUIMessageWnd2() { WF_STANDIN(CUIMessageWnd2); }

CUIMessageWnd2::~CUIMessageWnd2() = default;
