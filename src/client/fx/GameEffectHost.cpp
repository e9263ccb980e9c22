/*
 * Answers the effect system's questions by passing each to the game object that knows: the own
 * player, the manager of other characters, the world, the skill manager, the options or the
 * connection. The pointers to these are read and tested at every call, and a missing one gives a
 * neutral answer such as -1, null, 0 or false. The host itself keeps only the address of the
 * connection pointer.
 */
#include "client/fx/GameEffectHost.h"

#include "R4Base/world/CR4WorldBase.h"
#include "client/app/ClientOptions.h"
#include "client/net/CAPISocket.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/world/CR4WorldManager.h"

#include <cfloat>

namespace {
CR4WorldBase* CurrentWorld() { return WorldManager ? WorldManager->World() : nullptr; }
} // namespace

int GameEffectHost::OwnId() const { return OwnPlayer ? OwnPlayer->m_iID : -1; }

FXCharacter* GameEffectHost::Own() { return OwnPlayer; }

FXCharacter* GameEffectHost::Npc(int id) { return OtherPlayerMgr ? OtherPlayerMgr->NPCGetByID(id, false) : nullptr; }

FXCharacter* GameEffectHost::User(int id) { return OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(id, false) : nullptr; }

namespace {
template <typename Map>
FXCharacter* After(const Map& map, int id)
{
    // Starts at the first key above id, so a caller can walk the characters by passing the last id
    // back in: with keys 3, 7 and 9, id 3 gives 7 and id 9 gives null. Empty entries are passed
    // over, and the map keeps ownership of what is returned.
    for (auto it = map.upper_bound(id); it != map.end(); ++it)
        if (it->second)
            return it->second.get();
    return nullptr;
}
} // namespace

FXCharacter* GameEffectHost::NpcAfter(int id) { return OtherPlayerMgr ? After(OtherPlayerMgr->NPCs(), id) : nullptr; }

FXCharacter* GameEffectHost::UserAfter(int id) { return OtherPlayerMgr ? After(OtherPlayerMgr->Users(), id) : nullptr; }

int GameEffectHost::SkillIdOfFlyingSerial(int serial)
{
    const CMagicSkillMng* skills = TheMainProcHost().MagicSkillMng();
    return skills ? skills->SkillIDOfFlyingSerial(serial) : 0;
}

void GameEffectHost::SendToServer(const std::uint8_t* data, int length)
{
    // Two things can be null here: the address given to the constructor and the pointer stored at
    // it.
    if (CAPISocket* socket = m_socket ? *m_socket : nullptr)
        socket->Send(data, length);
}

float GameEffectHost::GroundHeight(float x, float z)
{
    CR4WorldBase* world = CurrentWorld();
    // Without a world the ground is put at the lowest float, so no finite height compares as below
    // it.
    return world ? world->GetHeight(x, z) : -FLT_MAX;
}

bool GameEffectHost::GroundHit(const __Vector3& position, const __Vector3& direction, float speed, __Vector3& hit)
{
    CR4WorldBase* world = CurrentWorld();
    __Vector3 dir = direction; // the world may normalise it
    // With no world the answer is false and hit stays as the caller had it.
    return world && world->CheckGroundHit(position, dir, speed, hit);
}

bool GameEffectHost::ShapeHitAlongMove(const __Vector3& start, const __Vector3& direction, float distance,
                                       __Vector3& hit)
{
    CR4WorldBase* world = CurrentWorld();
    return world && world->CheckShapeCollisionAlongMove(start, direction, distance, &hit, nullptr, nullptr);
}

float GameEffectHost::SoundDistance() const { return Options.SoundDistanceF; }
