/*
 * Takes the ground height from the effect host, lifted by 0.1.
 */
#include "R4Base/fx/CR4FXPartBottomBoardGame.h"

#include "R4Base/fx/FXHost.h"

float CR4FXPartBottomBoardGame::GetGroundHeight(float x, float z) const
{
    return EffectHost().GroundHeight(x, z) + 0.1f;
}
