#pragma once
// The rankings, a window drawn by code: the total and monthly national points and the clan points of each
// nation, asked from the game server on demand and kept; only a launcher button while closed. The clan
// packets' sub-opcode 0x47 goes to MsgRecv_Rankings.
#include "client/ui/CUICodeDrawn.h"

class Packet;

class CUIRankings : public CUICodeDrawn {
public:
    CUIRankings();
    ~CUIRankings() override;

    // Asks for the list of the chosen kind and nation (force: even when one is kept).
    void MsgSend_Request(bool force);
    // One reply (read position after the clan sub-opcode).
    void MsgRecv_Rankings(Packet& packet);

    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
