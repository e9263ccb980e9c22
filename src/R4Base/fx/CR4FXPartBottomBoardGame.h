#pragma once
// The ground quad the game's bundles play: it lies on the world's ground (0.1 above it) where the plain
// one lies at 0.01.
#include "R4Base/fx/CR4FXPartBottomBoard.h"

class CR4FXPartBottomBoardGame : public CR4FXPartBottomBoard {
public:
    float GetGroundHeight(float x, float z) const override;
};
