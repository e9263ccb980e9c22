#pragma once
// The premium store, a window drawn by code: the products the server lists, bought with the store's own
// points; the state bar's button opens and closes it.
#include "client/ui/CUICodeDrawn.h"

#include <cstdint>
#include <string>

class Packet;

class CUIPowerUpStore : public CUICodeDrawn {
public:
    CUIPowerUpStore();
    ~CUIPowerUpStore() override;

    // Hides a shown store and tells the server.
    void Close();
    // A reply (opcode 0x6A, read position after the opcode).
    void MsgRecv_PowerUpStore(Packet& packet);
    void SetVisible(bool show) override;

    // The waiting state the opening sets: no confirmation (-1), busy, and the status line.
    int ConfirmIndex = -1;
    bool Busy = false;
    std::string Status;
    std::uint32_t StatusColor = 0xFF9C9584;
};
