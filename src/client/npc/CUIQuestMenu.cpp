#include "client/npc/CUIQuestMenu.h"

#include "R4Base/base/StandIn.h"
#include "client/ui/CUIManager.h"

CUIQuestMenu::CUIQuestMenu() { WF_STANDIN(CUIQuestMenu); }

CUIQuestMenu::~CUIQuestMenu() = default;

void CUIQuestMenu::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIQuestMenu::MsgRecv_QuestMenu(Packet& packet) { WF_STANDIN(CUIQuestMenu::MsgRecv_QuestMenu); }
