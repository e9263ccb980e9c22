#pragma once
// The automatic looting, a window drawn by code: which items the server picks up for the player, kept in
// the "AutoLoot" section of Option.ini and sent to the server.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>

class Packet;

class CUIAutoLoot : public CUICodeDrawn {
public:
    CUIAutoLoot();
    ~CUIAutoLoot() override;

    void LoadSettings();
    void SaveSettings();
    // Sends the switch to the server.
    void SendState();
    // Whether the filter takes that item.
    bool IsWanted(std::uint32_t itemId) const;
    // A reply (opcode 0x7E).
    void MsgRecv_AutoLoot(Packet& packet);
};
