#pragma once
// The billboard the game's bundles play: it stands on the world's ground (0.1 above it) where the plain
// one stands at 0.01.
#include "R4Base/fx/CR4FXPartBillBoard.h"

class CR4FXPartBillBoardGame : public CR4FXPartBillBoard {
public:
    float GetGroundHeight(float x, float z) const override;
};
