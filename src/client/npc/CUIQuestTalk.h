#pragma once
// The quest dialogue: the pages of an NPC's quest text.
#include "R4Base/ui/CR4UIBase.h"

class Packet;

class CUIQuestTalk : public CR4UIBase {
public:
    CUIQuestTalk();
    ~CUIQuestTalk() override;

    void SetVisible(bool show) override;
    // A dialogue from the server (opcode 0x56).
    void MsgRecv_QuestTalk(Packet& packet);
};
