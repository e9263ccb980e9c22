/*
 * Moves a server-driven character between packets. MoveTo stores the destination and a speed
 * derived from the distance, and each Tick walks a stretch toward it, choosing the animation, the
 * facing and the ground height on the way. The two share m_vPosDest and m_fMoveSpeed, where the
 * sign of the speed means direction and the largest float means immediate arrival. Characters that
 * stand for a placed shape skip all of this and get only the base update.
 */
#include "client/players/CPlayerNPC.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/PlayerHost.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

namespace {

constexpr float kDyingDelay = 3.0f;
constexpr float kUserRunSpeed = 3.0f;
// A move packet's destination is reached this many seconds after it came.
constexpr float kMoveSeconds = 1.5f;
constexpr float kMoveShare = 0.85f;
// A shape under the character is stood on unless it lies higher than this above the last ground.
constexpr float kStepHeight = 1.0f;
// The speed a move packet of speed 0 stores: the next update puts the character on its destination.
constexpr float kArriveAtOnce = FLT_MAX;

float HorizontalDistance(const __Vector3& a, const __Vector3& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

CPlayerNPC::CPlayerNPC()
{
    m_eKind = CHR_KIND_NPC;
    // Starting with the destination at the model's own position keeps a new character still until
    // a packet names another one.
    m_vPosDest = m_Chr.Position();
}

void CPlayerNPC::MoveTo(float x, float y, float z, float speed, bool speedFlag)
{
    m_vPosDest = {x, y, z};
    if (m_pShapeExtraRef || !speedFlag)
        return;
    const float d = HorizontalDistance(m_Chr.Position(), m_vPosDest);
    if (speed == 0.0f) {
        // Arrives on the next update; one already standing there keeps a speed of 0.
        m_fMoveSpeed = d > 0.0f ? kArriveAtOnce : 0.0f;
        return;
    }
    // The packet's speed cancels out, so 6 units give 6 / 1.5 * 0.85 = 3.4 units per second for
    // any nonzero speed. The sign cancels too, which is why it is put back below for walking
    // backward.
    float v = d / (speed * kMoveSeconds) * kMoveShare * speed;
    if (speed < 0.0f)
        v = -std::fabs(v);
    m_fMoveSpeed = std::isfinite(v) ? v : 0.0f;
}

void CPlayerNPC::Tick()
{
    if (!m_pShapeExtraRef) {
        if (m_fTimeDead > 0.0f) {
            if (m_fTimeDead > kDyingDelay)
                Action(PSA_DYING, false, nullptr, false);
        } else {
            __Vector3 pos = m_Chr.Position();
            if (m_vPosDest.x != pos.x || m_vPosDest.z != pos.z) {
                const float dist = HorizontalDistance(pos, m_vPosDest);
                // A destination can change without a speed. The remaining distance then serves as
                // the speed, which covers it in about a second.
                if (m_fMoveSpeed == 0.0f)
                    m_fMoveSpeed = dist;
                __Vector3 dir{m_vPosDest.x - pos.x, 0.0f, m_vPosDest.z - pos.z};
                if (dist != 0.0f)
                    dir = dir / dist;
                const float v = std::fabs(m_fMoveSpeed);
                // A step that would overshoot lands exactly on the destination, which also makes
                // the test above fail from then on. Immediate arrival is tested by itself because
                // a frame time of 0 would make the product 0.
                if (v == kArriveAtOnce || v * FrameTime > dist) {
                    ActionMove(PSM_STOP);
                    pos.x = m_vPosDest.x;
                    pos.z = m_vPosDest.z;
                } else {
                    const __Vector3 facing = m_fMoveSpeed < 0.0f ? -dir : dir;
                    m_fYawNext = WrapAngle(AngleFromSinCos(facing.x, facing.z));
                    // For anything but a user the threshold between walking and running grows with
                    // the body: radius 0.5 at scale 2 runs from 3.0 units per second.
                    const float run = m_eKind == CHR_KIND_USER ? kUserRunSpeed : 3.0f * m_Chr.Radius() * m_Chr.Scale().y;
                    const std::uint8_t move = m_fMoveSpeed < 0.0f ? PSM_WALK_BACKWARD : v >= run ? PSM_RUN : PSM_WALK;
                    ActionMove(move);
                    pos.x += dir.x * v * FrameTime;
                    pos.z += dir.z * v * FrameTime;
                }
                if (CR4WorldBase* world = ThePlayerHost().World()) {
                    const float ground = world->GetHeight(pos.x, pos.z);
                    const float shape = world->GetShapeHeight(pos, nullptr);
                    // The limit is measured from the last ground height, so a character at 5.0
                    // steps onto a shape at 5.8 but passes under one at 6.2. A height of -FLT_MAX
                    // is not taken as a shape.
                    m_fGroundHeight = (shape != -FLT_MAX && shape > ground && shape < m_fGroundHeight + kStepHeight)
                                          ? shape
                                          : ground;
                }
                m_Chr.SetPosition(pos);
            }
            if (m_eState == PSA_ATTACK || m_eState == PSA_CASTING)
                ProcessAttackHit();
        }
    }
    CPlayerBase::Tick();
}

void CPlayerNPC::InitSoundsAndFonts(std::int32_t nameFontFlags)
{
    CPlayerBase::InitSoundsAndFonts(nameFontFlags);
    if (OwnPlayer && OwnPlayer->m_iAuthority == 0)
        SetInfoText(fmt::format("ID({}) : TYPE({})", m_iID, 0), 0xFF00FF00);
}
