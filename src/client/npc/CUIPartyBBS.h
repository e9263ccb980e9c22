#pragma once
// The party board: the players who seek a party, paged, with whisper and invite; the player registers and
// unregisters on it.
#include "R4Base/ui/CR4UIBase.h"

class Packet;

class CUIPartyBBS : public CR4UIBase {
public:
    CUIPartyBBS();
    ~CUIPartyBBS() override;

    void SetVisible(bool show) override;
    // A reply (opcode 0x4F).
    void MsgRecv_PartyBBS(Packet& packet);
    // Each is sent once until its answer arrives.
    void MsgSend_RegisterSelf();
    void MsgSend_UnregisterSelf();
};
