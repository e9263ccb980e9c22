/*
 * Gives a playing bundle its start, aim and movement. Both trigger calls set a start and a
 * destination, let Aim derive direction and distances from them, and end in the base Trigger.
 * While the bundle runs, Tick refreshes the destination from the target character, moves by mode
 * and leaves the end test and the parts to the base helpers. The source joint must be set before
 * triggering, because SourcePoint reads it then.
 */
#include "R4Base/fx/CR4FXBundleGame.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/fx/CR4FXPartBillBoardGame.h"
#include "R4Base/fx/CR4FXPartBottomBoardGame.h"
#include "R4Base/fx/CR4FXPartMesh.h"
#include "R4Base/fx/CR4FXPartParticles.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/math/R4Math.h"

#include <algorithm>
#include <cmath>

namespace {
__Vector3 BoxCentre(const FXCharacter& c) { return (c.BoxMinWorld() + c.BoxMaxWorld()) * 0.5f; }

__Vector3 BoxBottomCentre(const FXCharacter& c)
{
    __Vector3 p = BoxCentre(c);
    p.y = c.BoxMinWorld().y;
    return p;
}

__Vector3 Normalized(__Vector3 v)
{
    Vec3Normalize(&v);
    return v;
}
} // namespace

std::unique_ptr<CR4FXPartBase> CR4FXBundleGame::CreatePart(int type)
{
    switch (type) {
    case FX_PART_TYPE_PARTICLE: return std::make_unique<CR4FXPartParticles>();
    case FX_PART_TYPE_BILLBOARD: return std::make_unique<CR4FXPartBillBoardGame>();
    case FX_PART_TYPE_MESH: return std::make_unique<CR4FXPartMesh>();
    case FX_PART_TYPE_BOTTOMBOARD: return std::make_unique<CR4FXPartBottomBoardGame>();
    default: return nullptr;
    }
}

FXCharacter* CR4FXBundleGame::FindCharacter(int id, bool alive)
{
    if (id < 0)
        return nullptr;
    FXHost& host = EffectHost();
    // The own player is returned even when dead, whatever `alive` says. For other ids a dead NPC
    // does not end an alive lookup: a living user with the same id is still found.
    if (id == host.OwnId())
        return host.Own();
    for (FXCharacter* c : {host.Npc(id), host.User(id)})
        if (c && !(alive && c->IsDead()))
            return c;
    return nullptr;
}

__Vector3 CR4FXBundleGame::SourcePoint(const FXCharacter& source) const
{
    __Vector3 p;
    // The calls run in order of preference, and p is read only after one of them has reported
    // success.
    if (source.ShapeCentre(p) || source.JointPosition(m_iSourceJoint, p))
        return p;
    return source.Position();
}

__Vector3 CR4FXBundleGame::AimPoint(const FXCharacter& target, bool homing) const
{
    __Vector3 p;
    if (target.ShapeCentre(p))
        return p;
    // A homing bundle skips the box-bottom case: with joint -1 it still asks for the joint and
    // falls back to the character's position.
    if (homing || m_iTargetJoint >= 0)
        return target.JointPosition(m_iTargetJoint, p) ? p : target.Position();
    if (m_iTargetJoint == -1)
        return BoxBottomCentre(target);
    return m_vDestPos;
}

void CR4FXBundleGame::Aim()
{
    // From (0,0,0) to (6,0,8) this gives distance 10, half 5 and direction (0.6, 0, 0.8). The line
    // position restarts here too, so an arc begins at the current position.
    const __Vector3 toTarget = m_vDestPos - m_vPos;
    m_fDistance = toTarget.Length();
    m_fHalfDistance = m_fDistance * 0.5f;
    m_vDir = Normalized(toTarget);
    m_vLinePos = m_vPos;
}

void CR4FXBundleGame::Trigger(int sourceId, int targetId, int targetJoint, int soundId)
{
    m_bAtPosition = false;
    FXCharacter* target = FindCharacter(targetId, false);
    if (!target)
        return;
    // The target may be dead but the source may not. Without a living source the bundle keeps the
    // position it already has and still aims at the target.
    FXCharacter* source = FindCharacter(sourceId, true);
    if (source) {
        m_vPos = SourcePoint(*source);
        // This destination survives only when source and target are the same character, so a
        // self-cast aims along the caster's facing.
        m_vDestPos = source->Position() + source->ForwardDirection();
    }
    if (source != target) {
        if (m_bDependScale) {
            // The scale is the larger of diameter and height: radius 0.5 and height 1.8 give 1.8,
            // radius 1.5 with the same height gives 3.0.
            const float width = 2.0f * target->Radius();
            m_fTargetScale = width > target->Height() ? width : target->Height();
        }
        __Vector3 p;
        if (target->ShapeCentre(p)) {
            m_vDestPos = p;
        } else {
            m_vDestPos = BoxCentre(*target);
            if (targetJoint == -1) {
                m_vDestPos = BoxBottomCentre(*target);
            } else if (targetJoint >= 0) {
                const float half = target->Height() * 0.5f;
                m_vDestPos = target->JointPosition(targetJoint, p) ? p : target->Position() + __Vector3{half, half, half};
            }
        }
    }
    Aim();
    // A fixed-target bundle turns the point just found into a plain position, so it does not
    // follow the character afterwards.
    if (m_bStatic)
        TriggerAt(sourceId, m_vDestPos, soundId);
    else
        CR4FXBundle::Trigger(sourceId, targetId, targetJoint, soundId);
}

void CR4FXBundleGame::TriggerAt(int sourceId, const __Vector3& target, int soundId)
{
    m_bAtPosition = true;
    if (const FXCharacter* source = FindCharacter(sourceId, true))
        m_vPos = SourcePoint(*source);
    m_vDestPos = target;
    Aim();
    // With target id -1 Tick finds no character, so the homing modes fly straight on from here.
    CR4FXBundle::Trigger(sourceId, -1, -1, soundId);
}

bool CR4FXBundleGame::Tick()
{
    if (m_dwState == FX_BUNDLE_STATE_IDLE)
        return false;
    const float dt = FrameTime;
    // The age also grows while stopping, but the movement below is for running bundles only: a
    // stopped one fades where it is.
    m_fLife += dt;
    if (m_dwState == FX_BUNDLE_STATE_RUNNING) {
        const FXCharacter* target = FindCharacter(m_iTargetID, false);
        if (!m_bAtPosition && target)
            m_vDestPos = AimPoint(*target, false);
        switch (m_iMoveType) {
        case -1:
            // The direction is kept horizontal. A bundle cast on its own source takes that
            // character's facing anew each frame; others keep their earlier heading.
            m_vDir.y = 0.0f;
            m_vDir = Normalized(m_vDir);
            m_vPos = m_vDestPos;
            if (m_iSourceID == m_iTargetID && target) {
                __Vector3 forward = target->ForwardDirection();
                forward.y = 0.0f;
                m_vDir = Normalized(forward);
            }
            break;
        case 1:
        case 2:
            if (target) {
                // Replaces the destination found above with the homing one. If the target can no
                // longer be found, the last direction stays and the fallthrough flies straight.
                m_vDestPos = AimPoint(*target, true);
                m_vDir = Normalized(m_vDestPos - m_vPos);
            }
            [[fallthrough]];
        case 0:
        case 4: m_vPos += m_vDir * (m_fVelocity * dt); break;
        case 3: {
            // The arc rises over the straight line from the start to the target: half the trigger
            // distance high at its middle.
            m_vLinePos += m_vDir * (m_fVelocity * dt);
            const float remaining = (m_vDestPos - m_vLinePos).Length();
            // With trigger distance 10, 5 remaining gives an angle of half pi and a rise of 5; 10
            // or 0 remaining gives no rise. The clamp holds the rise at zero when the target has
            // moved farther off than at the trigger, and the test avoids dividing by a zero
            // distance.
            const float a = m_fDistance > 0.0f
                                ? std::clamp((m_fDistance - remaining) * R4_PI / m_fDistance, 0.0f, R4_PI)
                                : 0.0f;
            m_vPos = m_vLinePos;
            m_vPos.y += std::sin(a) * m_fHalfDistance;
            break;
        }
        case 5: {
            const CR4Camera* camera = GameEngine ? GameEngine->CurrentCamera() : nullptr;
            const __Vector3 eye = camera ? camera->EyePos() : CurrentCameraData.vEye;
            const __Vector3 at = camera ? camera->AtPos() : CurrentCameraData.vAt;
            m_vDir = Normalized(at - eye);
            // With fNP at 0.1 the bundle sits 0.3 in front of the eye.
            m_vPos = eye + m_vDir * (3.0f * CurrentCameraData.fNP);
            break;
        }
        default: break;
        }
    }
    // Runs after the move; a bundle that ends here does not tick its parts again.
    if (!EndIfOver())
        return false;
    TickParts();
    return true;
}
