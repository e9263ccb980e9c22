#pragma once
// The events window, drawn by code: the server's events with their tabs and boxes.
#include "client/ui/CUICodeDrawn.h"

class Packet;

class CUIEvents : public CUICodeDrawn {
public:
    CUIEvents();
    ~CUIEvents() override;

    // Attaches and places the window (the window set-up of play calls it).
    void InitWindow();
    // A reply (opcode 0x7C).
    void MsgRecv_Events(Packet& packet);
};
