/*
 * Gives the base host its behaviour: sound calls go straight to the sound manager, and effect
 * calls go to the effect manager when one exists. A single slot at the end of the code decides
 * which host callers reach.
 */
#include "client/players/PlayerHost.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/base/HostSlot.h"
#include "R4Base/fx/CR4FXMgr.h"

CR4SndObj* PlayerHost::CreateSound(int soundId)
{
    // The sign is tested before the cast, because a negative number made unsigned would become a
    // huge table number: -1 would ask for 4294967295.
    return soundId >= 0 ? SndMgr.CreateSoundById(static_cast<std::uint32_t>(soundId), SOUND_TYPE_3D) : nullptr;
}

void PlayerHost::DeleteSound(CR4SndObj*& sound) { SndMgr.DeleteSound(sound); }

void PlayerHost::PlaySound(CR4SndObj* sound, const __Vector3& position)
{
    if (sound)
        sound->Play(&position, 0.0f, 0.0f);
}

void PlayerHost::PlayOneShot(int soundId, const __Vector3& position)
{
    if (soundId >= 0)
        SndMgr.PlayOneShot(static_cast<std::uint32_t>(soundId), &position);
}

void PlayerHost::TriggerBundleAt(int sourceId, int sourceJoint, int fxId, const __Vector3& target, int index,
                                 int moveType)
{
    // Without an effect manager the request is dropped silently, so callers can start effects
    // without checking for it first.
    if (FXManager)
        FXManager->TriggerBundleAt(sourceId, sourceJoint, fxId, target, index, moveType);
}

void PlayerHost::TriggerBundle(int sourceId, int sourceJoint, int fxId, int targetId, int targetJoint, int index,
                               int moveType)
{
    if (FXManager)
        FXManager->TriggerBundle(sourceId, sourceJoint, fxId, targetId, targetJoint, index, moveType);
}

void PlayerHost::StopEffect(int sourceId, int fxId, int index, bool immediate)
{
    if (FXManager)
        FXManager->Stop(sourceId, fxId, index, immediate);
}

void PlayerHost::SetEffectTarget(int fxId, int index, const __Vector3& target)
{
    if (FXManager)
        FXManager->SetTargetPos(fxId, index, target);
}

namespace {
// ThePlayerHost and SetPlayerHost both go through this one slot, so a newly installed host answers
// from the next call on.
HostSlot<PlayerHost> g_host;
} // namespace

PlayerHost& ThePlayerHost() { return g_host.Current(); }

PlayerHost* SetPlayerHost(PlayerHost* host) { return g_host.Install(host); }
