// The frame render of play: sky, terrain and shapes; users, NPCs and corpses far to near (pass by pass:
// models, shadows, texts), the own character last; the target marker; effects (whose update runs only
// when a frame is drawn); birds, alpha-blended primitives and weather; then the interface, the war banner
// and the cursor above it.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/shape/CR4SPart.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/cursor/CGameCursor.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/procmain/CWarMessage.h"
#include "client/world/CR4WorldManager.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills list with the characters of a map, sorted nearest to the camera first; the list keeps its room
// from frame to frame.
template <typename Map, typename Keep>
void Collect(std::vector<CPlayerBase*>& list, const Map& map, Keep keep)
{
    list.clear();
    for (const auto& [id, c] : map)
        if (c && keep(*c))
            list.push_back(c.get());
    const __Vector3 eye = CurrentCameraData.vEye;
    std::sort(list.begin(), list.end(), [&eye](const CPlayerBase* a, const CPlayerBase* b) {
        return (a->Position() - eye).Length() < (b->Position() - eye).Length();
    });
}

// Appends the characters of a list sorted nearest first, far to near.
void AppendFarToNear(std::vector<CPlayerBase*>& order, const std::vector<CPlayerBase*>& list)
{
    order.insert(order.end(), list.rbegin(), list.rend());
}

} // namespace

void CGameProcMain::Render()
{
    if (!m_iZoneReady)
        return;
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (GameEngine)
        GameEngine->Clear(world ? world->GetSkyColour() : 0);
    wf::gfx::RenderDevice* device = EngineDevice;
    if (device)
        device->BeginScene();
    DrawPlay(true);
    if (device)
        device->EndScene();
    if (GameEngine)
        GameEngine->Present();
}

void CGameProcMain::DrawPlay(bool tickEffects)
{
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    wf::gfx::RenderDevice* device = EngineDevice;
    if (world)
        world->RenderSky();
    const float sun = world ? world->GetSunAngle() : 0.0f;
    if (device) {
        using wf::gfx::SamplerState;
        for (std::uint32_t s = 0; s < 2; ++s)
            for (SamplerState state : {SamplerState::MinFilter, SamplerState::MagFilter, SamplerState::MipFilter})
                device->SetSamplerState(s, state, wf::gfx::TexFilter::Linear);
    }
    if (world) {
        world->RenderTerrain();
        world->RenderShapes();
    }

    if (OtherPlayerMgr) {
        // Users, NPCs and corpses, each group far to near, drawn pass by pass: every model, then the
        // shadows, then the texts over the heads (the order kept for the run, main thread only).
        static std::vector<CPlayerBase*> order;
        order.clear();
        Collect(m_RenderList, OtherPlayerMgr->Users(), [](const CPlayerBase& c) { return c.m_bVisible != 0; });
        AppendFarToNear(order, m_RenderList);
        Collect(m_RenderList, OtherPlayerMgr->NPCs(), [](const CPlayerBase&) { return true; });
        AppendFarToNear(order, m_RenderList);
        Collect(m_RenderList, OtherPlayerMgr->Corpses(), [](CPlayerBase& c) {
            c.m_bShowName = 0;
            return true;
        });
        AppendFarToNear(order, m_RenderList);
        RenderCharacters(order.data(), order.size(), sun);
    }
    if (OwnPlayer)
        OwnPlayer->Render(sun);

    RenderTargetMarker();

    if (FXManager) {
        if (tickEffects)
            FXManager->Tick();
        if (device) {
            using wf::gfx::RenderState;
            constexpr RenderState kSaved[] = {RenderState::Lighting, RenderState::AlphaBlendEnable, RenderState::SrcBlend,
                                              RenderState::DestBlend, RenderState::ZWriteEnable};
            std::uint32_t saved[std::size(kSaved)];
            for (std::size_t i = 0; i < std::size(kSaved); ++i)
                saved[i] = device->GetRenderState(kSaved[i]);
            device->SetRenderState(RenderState::Lighting, 0);
            device->SetRenderState(RenderState::ZWriteEnable, 0);
            FXManager->Render();
            for (std::size_t i = 0; i < std::size(kSaved); ++i)
                device->SetRenderState(kSaved[i], saved[i]);
        } else {
            FXManager->Render();
        }
    }

    if (world)
        world->RenderBirds();
    CR4AlphaPrimitiveManager::Render();
    if (world)
        world->RenderWeather();

    CGameProcedure::Render();
    if (m_pWarMessage)
        m_pWarMessage->Render();
    if (SoftwareCursor)
        SoftwareCursor->Render();
}

void CGameProcMain::RenderTargetMarker()
{
    if (!m_pTargetSymbol || !OwnPlayer)
        return;
    float width = 0, height = 0;
    __Vector3 position{0, 0, 0};
    CPlayerBase* subject = nullptr;
    if (OwnPlayer->m_iIDTarget >= 0 && OtherPlayerMgr) {
        subject = OtherPlayerMgr->NPCGetByID(OwnPlayer->m_iIDTarget, false);
        if (!subject)
            subject = OtherPlayerMgr->UserGetByID(OwnPlayer->m_iIDTarget, false);
    }
    if (subject) {
        width = 2.0f * subject->Radius();
        height = 1.3f * subject->Height();
        position = subject->Position();
    } else if (CR4Shape* shape = OwnPlayer->m_pObjectTarget) {
        const __Vector3 a = Vec3TransformCoord(shape->Min(), shape->Matrix());
        const __Vector3 b = Vec3TransformCoord(shape->Max(), shape->Matrix());
        width = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
        height = std::fabs(b.y - a.y);
        position = shape->Position();
    } else {
        return;
    }

    m_pTargetSymbol->SetScale(width, height, width);
    m_pTargetSymbol->SetPosition(position);
    m_pTargetSymbol->Tick();
    DrapeTargetMarker(width, height, position);
    m_pTargetSymbol->Render();
}

void CGameProcMain::DrapeTargetMarker(float width, float height, const __Vector3& position)
{
    // A subject without height has nothing to scale the quad by.
    if (height <= 0.0f || m_pTargetSymbol->PartCount() < 2)
        return;
    CR4SPart* part = m_pTargetSymbol->Part(1);
    CR4PMesh* mesh = part ? part->Mesh() : nullptr;
    CR4WorldBase* world = WorldManager ? WorldManager->World() : nullptr;
    if (!mesh || mesh->NumVertices() != 4 || !world)
        return;
    __VertexT1* vertices = mesh->MutableVertices();
    for (int i = 0; i < 4; ++i) {
        __Vector3& v = vertices[i].v;
        const float ground = world->GetHeight(position.x + width * v.x, position.z + width * v.z);
        if (ground == NO_GROUND_HEIGHT || !std::isfinite(ground))
            continue;
        v.y = (ground - position.y) / height + 0.1f / height;
    }
}
