#pragma once
// The gem-breaking generator, a window drawn by code: breaks gems of the bag into other items through the
// upgrade NPC, with its settings in the "ChaoticGenerator" section of Option.ini.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>

class Packet;

class CUIChaoticGenerator : public CUICodeDrawn {
public:
    CUIChaoticGenerator();
    ~CUIChaoticGenerator() override;

    void LoadSettings();
    void SaveSettings();
    // Asks to break that many gems.
    void RequestBreak(int count);
    // The replies of opcode 0x5B subs 4 to 6 (read position after the sub-opcode).
    void MsgRecv_ChaoticGenerator(std::uint8_t sub, Packet& packet);
};
