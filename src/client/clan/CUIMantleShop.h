#pragma once
// The shop panel of the clan mantle window: colours and patterns of the clan cloak on a turning preview
// of the own character, its grade requirement and price, and the purchase for the whole clan.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>

class CUIMantleShop : public CR4UIBase {
public:
    CUIMantleShop();
    ~CUIMantleShop() override;

    // Rebuilds the colour and pattern pages and the current choice.
    void Refresh();
    // The purchase outcome.
    void MsgRecv_Result(std::uint8_t code, std::int16_t cloakCode);
};
