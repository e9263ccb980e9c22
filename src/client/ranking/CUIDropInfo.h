#pragma once
// The drop finder, a window drawn by code: a launcher button, a panel that searches the server's monster and
// item lists by name and shows drop lists, a drops box beside the target bar and its popup. Every packet of
// opcode 0x7D goes to MsgRecv_DropInfo.
#include "client/ui/CUICodeDrawn.h"

class Packet;

class CUIDropInfo : public CUICodeDrawn {
public:
    CUIDropInfo();
    ~CUIDropInfo() override;

    // Made again by each window set-up of play.
    void Create();
    // The reply (read position after the opcode).
    void MsgRecv_DropInfo(Packet& packet);
    // Opens a closed panel or closes an open one.
    void TogglePanel();

    bool PanelOpen() const { return m_bPanelOpen; }

private:
    bool m_bPanelOpen = false;
};
