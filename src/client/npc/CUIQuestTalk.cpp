#include "client/npc/CUIQuestTalk.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIQuestTalk::CUIQuestTalk() { WF_STANDIN(CUIQuestTalk); }

CUIQuestTalk::~CUIQuestTalk() = default;

void CUIQuestTalk::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIQuestTalk::MsgRecv_QuestTalk(Packet& packet) { WF_STANDIN(CUIQuestTalk::MsgRecv_QuestTalk); }
