#pragma once
// The clan bank, a window drawn by code: the clan's shared store of 96 item slots on the server; every
// member may put items in, the leader and the assistants may take them out.
#include "client/ui/CUICodeDrawn.h"

class Packet;

class CUIClanBank : public CUICodeDrawn {
public:
    CUIClanBank();
    ~CUIClanBank() override;

    // A reply (clan sub-opcode 0x48, read position after the sub-opcode).
    void MsgRecv_ClanBank(Packet& packet);
};
