#pragma once
// The item upgrade: one bag item to upgrade and up to nine materials, copied from the bag into its own pane,
// sent to the upgrade NPC; the result is shown with an animation.
#include "R4Base/ui/CR4UIBase.h"

class Packet;

class CUIItemUpgrade : public CR4UIBase {
public:
    CUIItemUpgrade();
    ~CUIItemUpgrade() override;

    // The reply (opcode 0x5B sub 2, read position after the sub-opcode).
    void MsgRecv_ItemUpgrade(Packet& packet);

    // The upgrade NPC, given by the choice window.
    int NpcId = -1;
};
