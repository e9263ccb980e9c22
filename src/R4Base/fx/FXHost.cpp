/*
 * Holds the one host slot through which effects reach the game, and supplies the base host's
 * answers that need more than a constant.
 */
#include "R4Base/fx/FXHost.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/base/HostSlot.h"

#include <cfloat>

float FXHost::GroundHeight(float, float) { return -FLT_MAX; }

void FXHost::PlayOneShot(int soundId, const __Vector3& position)
{
    // Negative ids mean no sound; cast to unsigned they would become huge table numbers.
    if (soundId >= 0)
        SndMgr.PlayOneShot(static_cast<std::uint32_t>(soundId), &position);
}

namespace {
HostSlot<FXHost> g_host;
} // namespace

FXHost& EffectHost() { return g_host.Current(); }

FXHost* SetEffectHost(FXHost* host) { return g_host.Install(host); }
