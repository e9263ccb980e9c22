/*
 * Asks the effect host for the ground height and adds 0.1.
 */
#include "R4Base/fx/CR4FXPartBillBoardGame.h"

#include "R4Base/fx/FXHost.h"

float CR4FXPartBillBoardGame::GetGroundHeight(float x, float z) const { return EffectHost().GroundHeight(x, z) + 0.1f; }
