#include "client/npc/CUIEvents.h"

#include "R4Base/base/StandIn.h"

CUIEvents::CUIEvents() { WF_STANDIN(CUIEvents); }

CUIEvents::~CUIEvents() = default;

void CUIEvents::InitWindow() { WF_STANDIN(CUIEvents::InitWindow); }

void CUIEvents::MsgRecv_Events(Packet& packet) { WF_STANDIN(CUIEvents::MsgRecv_Events); }
