// Placing the own character on the ground, and the camera and lights that follow it.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/world/CR4WorldManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

// A height a world gives where it has ground or floor; none for its "nothing here" values.
std::optional<float> Ground(float h)
{
    // The finite test is needed besides the two comparisons, since a NaN is unequal to everything
    // and would pass as a height.
    if (!std::isfinite(h) || h == NO_GROUND_HEIGHT || h == NO_INDOOR_HEIGHT)
        return std::nullopt;
    return h;
}

} // namespace

// Gives the place where a character asked to stand at position really stands. A coordinate that
// isn't finite is taken from old. It changes nothing itself; SetPlayerPosition applies the result.
__Vector3 CGameProcMain::GroundPosition(const __Vector3& position, const __Vector3& old)
{
    __Vector3 p{std::isfinite(position.x) ? position.x : old.x, position.y,
                std::isfinite(position.z) ? position.z : old.z};
    // Without ground the height asked for holds, or the old one when no height was asked for.
    const float fallback = Ground(p.y).value_or(old.y);
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (!world) {
        p.y = fallback;
        return p;
    }
    const bool indoor = WorldManager->IsIndoor();
    if (!indoor) {
        const float width = world->GetWidth();
        // Outdoors the place is held inside the square from 0 to the world's width. A width of 0
        // or less is skipped, as std::clamp needs an upper bound that isn't below the lower one.
        if (width > 0) {
            p.x = std::clamp(p.x, 0.0f, width);
            p.z = std::clamp(p.z, 0.0f, width);
        }
    }
    // Looked up after the clamp, so both heights belong to the final x and z.
    const std::optional<float> terrain = Ground(world->GetHeight(p.x, p.z));
    const std::optional<float> shape = Ground(world->GetShapeHeight(p, nullptr));
    // Indoors the higher surface wins. Outdoors it is the one nearer to the asked height, which
    // keeps upper and lower levels apart: with terrain 5 and shape 10, asking for 12 gives 10 and
    // asking for 6 gives 5. A tie, or no asked height, gives the terrain.
    if (terrain && shape) {
        if (indoor)
            p.y = std::max(*terrain, *shape);
        else if (Ground(p.y))
            p.y = std::fabs(p.y - *terrain) > std::fabs(p.y - *shape) ? *shape : *terrain;
        else
            p.y = *terrain;
    } else if (terrain || shape) {
        p.y = terrain ? *terrain : *shape;
    } else {
        p.y = fallback;
    }
    return p;
}

// Unlike GroundPosition, this takes the higher surface outdoors too and doesn't clamp x and z.
// Without any ground the height passed in comes back.
float CGameProcMain::RecordHeight(const __Vector3& position)
{
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (!world)
        return position.y;
    const std::optional<float> terrain = Ground(world->GetHeight(position.x, position.z));
    const std::optional<float> shape = Ground(world->GetShapeHeight(position, nullptr));
    if (terrain && shape)
        return std::max(*terrain, *shape);
    return terrain ? *terrain : shape.value_or(position.y);
}

// Looks at the terrain alone and ignores shapes; the fallback covers both a missing world and a
// place without ground.
float CGameProcMain::TerrainHeight(float x, float z, float fallback)
{
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    return world ? Ground(world->GetHeight(x, z)).value_or(fallback) : fallback;
}

void CGameProcMain::SetPlayerPosition(const __Vector3& position)
{
    if (!OwnPlayer)
        return;
    // The character stands at the asked place while the heights are looked up: an indoor world answers
    // from the rooms around the own character.
    const __Vector3 old = OwnPlayer->Position();
    OwnPlayer->SetPosition({std::isfinite(position.x) ? position.x : old.x, Ground(position.y).value_or(old.y),
                            std::isfinite(position.z) ? position.z : old.z});
    const __Vector3 placed = GroundPosition(position, old);
    // The second placement replaces the provisional one above with the height found there.
    OwnPlayer->SetPosition(placed);
    OwnPlayer->m_fGroundHeight = placed.y;

    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)
                     && position.y != NO_GROUND_HEIGHT;
    // Keeps the asked position, not the grounded one, as long as it is usable. The two can differ
    // in height, and outdoors also in x and z after the clamp.
    m_vPlayerPosSended = finite ? position : placed;
    m_fMsgSendTimeMove = 0;

    // The sitting and the target are dropped once the character is in place, and the camera is
    // moved with it before the standing action starts.
    CommandSitDown(false, false, true);
    TargetSelect(nullptr);
    UpdateCameraAndLight();
    OwnPlayer->Action(PSA_STAND, true, nullptr, true);
}

void CGameProcMain::UpdateCameraAndLight()
{
    if (!OwnPlayer || !GameEngine)
        return;
    __Vector3 p = OwnPlayer->Position();
    if (OwnPlayer->m_eState == PSA_SIT) {
        const CR4Chr& model = OwnPlayer->Model();
        // A seated character is lower, so the point handed to the camera moves by the first
        // joint's height less half the body height: joint 0.4 and height 1.8 lower it by 0.5. A
        // model without joints counts as joint height 0.
        const float joint = model.JointCount() > 0 ? model.JointMatrices()[0].m[3][1] : 0.0f;
        p.y += joint - 0.5f * OwnPlayer->Height();
    }
    // These starting values are what the engine gets when there is no world to ask.
    std::uint32_t diffuse[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::uint32_t ambient[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::uint32_t fog = 0xFFFFFFFF;
    float sun = -FLT_MAX;
    if (CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr) {
        for (int i = 0; i < 3; ++i) {
            diffuse[i] = world->GetLightDiffuse(i);
            ambient[i] = world->GetLightAmbient(i);
        }
        sun = world->GetSunAngle();
        fog = world->GetFogColour();
    }
    GameEngine->UpdateCamera(diffuse, ambient, fog, p, OwnPlayer->Model().Rotation(), OwnPlayer->Height(), sun);
    // Must follow UpdateCamera, so that the camera applied is the one just updated.
    if (CR4Camera* camera = GameEngine->CurrentCamera())
        camera->Apply();
}
