#pragma once
// The quest menu of an NPC: the quests it offers, chosen from a list.
#include "R4Base/ui/CR4UIBase.h"

class Packet;

class CUIQuestMenu : public CR4UIBase {
public:
    CUIQuestMenu();
    ~CUIQuestMenu() override;

    void SetVisible(bool show) override;
    // A menu from the server (opcode 0x55).
    void MsgRecv_QuestMenu(Packet& packet);
};
