#include "R4Base/fx/FXHost.h"

#include "R4Base/audio/CR4SndMgr.h"

#include <cfloat>

float FXHost::GroundHeight(float, float) { return -FLT_MAX; }

void FXHost::PlayOneShot(int soundId, const __Vector3& position)
{
    if (soundId >= 0)
        SndMgr.PlayOneShot(static_cast<std::uint32_t>(soundId), &position);
}

namespace {
FXHost g_baseHost;
FXHost* g_host = nullptr;
} // namespace

FXHost& EffectHost() { return g_host ? *g_host : g_baseHost; }

FXHost* SetEffectHost(FXHost* host)
{
    FXHost* previous = g_host;
    g_host = host;
    return previous;
}
