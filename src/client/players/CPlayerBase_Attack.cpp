// The blow of a melee attack: at a strike frame of the attacker's animation the point where it lands on
// the target is found, the hit sound and effect play there, and the target flinches or, when the server
// has already declared it dead, dies pushed away from the attacker.
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTableColumns.h"
#include "client/players/CPlayerBase.h"
#include "client/players/PlayerHost.h"

#include <cmath>

namespace {

constexpr int kPlainHitEffect = 10002;
constexpr float kShapeReach = 256.0f;
constexpr float kStruckFlash = 0.3f;

__Vector3 Unit(const __Vector3& v)
{
    // Two characters on the same spot give a zero vector instead of a division by zero, and so no
    // push direction.
    const float length = v.Length();
    return length != 0.0f ? v / length : __Vector3{0, 0, 0};
}

// How a target dies of a blow from a right-hand item of this kind.
std::uint8_t DyingKindOf(const __TABLE_ITEM_BASIC* right)
{
    // An empty hand counts as -1 and falls to kind 2. ActionDying turns the result into an
    // animation, so both must agree on the meaning of 0, 1 and 2.
    switch (right ? TableCol::ItemKind(*right) : -1) {
    case 22: case 32: case 42: case 52: return 0;
    case 21: case 31: case 41: case 51: return 1;
    default: return 2;
    }
}

bool Dying(const CPlayerBase& c) { return c.m_eState == PSA_DYING || c.m_eState == PSA_DEAD; }

} // namespace

// Tests the line of the held blade, lengthened beyond its tip, against the target's collision
// mesh. False also covers a plug without a trace, a joint outside the skeleton, and a target dying
// or dead.
bool CPlayerBase::WeaponHitTest(const CPlayerBase* target, int plugIndex, __Vector3& hit) const
{
    if (!target || plugIndex < 0 || plugIndex >= m_Chr.PlugCount())
        return false;
    const CR4CPlug* plug = m_Chr.Plug(plugIndex);
    if (!plug || !(plug->m_fTrace0 < plug->m_fTrace1) || Dying(*target))
        return false;
    const int joint = plug->m_nJointIndex;
    if (joint < 0 || joint >= m_Chr.JointCount())
        return false;
    __Matrix44 placed, blade;
    // The result goes to the middle argument. The order is plug, then joint, then character, which
    // carries a point of the blade into the world.
    MatrixMultiply(&plug->LocalMatrix(), &placed, &m_Chr.JointMatrices()[joint]);
    MatrixMultiply(&placed, &blade, &m_Chr.Matrix());
    const __Vector3 base = Vec3TransformCoord({0, plug->m_fTrace0, 0}, blade);
    const __Vector3 tip = Vec3TransformCoord({0, plug->m_fTrace1, 0}, blade);
    // Doubles the reach: a trace from 0 to 1 is tested as far as 2 along the blade's axis.
    const __Vector3 end = tip + (tip - base);

    // An object NPC is hit on its world shape, which goes before the mesh of its own model.
    if (const CR4Shape* shape = target->m_pShapeExtraRef; shape && shape->CollisionMesh())
        return shape->CollisionMesh()->CheckCollision(shape->Matrix(), base, end, &hit);
    if (const CR4VMesh* mesh = target->m_Chr.CollisionMesh())
        return mesh->CheckCollision(target->m_Chr.Matrix(), base, end, &hit);
    return false;
}

bool CPlayerBase::TriggerHandHitEffect(std::uint8_t hand, const CPlayerBase* target, const __Vector3& hit)
{
    // The hand is used directly as a plug index, 0 right and 1 left.
    if (hand > 1 || !target)
        return false;
    const int effect = HitEffectOf(m_pItemPlugExts[hand]);
    // Without an effect of its own the item shows nothing here, and false leaves the choice to the
    // caller.
    if (effect == 0)
        return false;
    ThePlayerHost().TriggerBundleAt(target->m_iID, 0, effect, hit, 0, -1);
    return true;
}

// Works in three steps: make sure a strike frame has just passed and the target exists, find the
// point of the blow, then let the target die or flinch. The point only places the effect; whether
// the attack missed is read from the target.
bool CPlayerBase::ProcessAttackHit()
{
    if (m_eState != PSA_ATTACK && m_eState != PSA_CASTING)
        return false;
    if (!m_Chr.AnimLayer(CR4Chr::LAYER_MAIN).pAni && !m_Chr.AnimLayer(CR4Chr::LAYER_UPPER).pAni)
        return false;
    if (!IsStrikeFramePassed(m_Chr) || m_iIDTarget < 0)
        return false;
    CPlayerBase* target = TargetOf();
    if (!target)
        return false;

    __Vector3 point{0, 0, 0};
    // The right hand is tried first, and the left only if it finds nothing. When both fail, the
    // point is worked out from a line towards the target.
    if (!WeaponHitTest(target, kRightHandPlug, point) && !WeaponHitTest(target, kLeftHandPlug, point)) {
        // Where the blow starts: the blade's tip, the character's first joint, or its middle.
        const __Vector3 position = m_Chr.Position();
        __Vector3 origin = position;
        const CR4CPlug* right = m_Chr.Plug(kRightHandPlug);
        const bool rightHeld = right && !m_Chr.PlugFile(kRightHandPlug).empty() && right->m_nJointIndex >= 0 &&
                               right->m_nJointIndex < m_Chr.JointCount();
        if (m_Chr.JointCount() > 0 && rightHeld) {
            __Matrix44 placed, blade;
            MatrixMultiply(&right->LocalMatrix(), &placed, &m_Chr.JointMatrices()[right->m_nJointIndex]);
            MatrixMultiply(&placed, &blade, &m_Chr.Matrix());
            origin = Vec3TransformCoord({0, right->m_fTrace1, 0}, blade);
        } else if (m_Chr.JointCount() > 0) {
            origin = position + m_Chr.JointMatrices()[0].Position();
        } else {
            // Without a skeleton the blow starts at half the model's scaled height.
            origin.y += m_Chr.Max().y * m_Chr.Scale().y * 0.5f;
        }

        if (target->m_Chr.JointCount() > 0) {
            const __Vector3 centre = target->m_Chr.Position() + target->m_Chr.JointMatrices()[0].Position();
            const CR4VMesh* mesh = target->m_Chr.CollisionMesh();
            // When the line to the target's first joint meets no mesh, the point is set a third of
            // the target's height from that joint towards the attacker: 0.6 for a height of 1.8.
            if (!mesh || !mesh->CheckCollision(target->m_Chr.Matrix(), origin, centre, &point))
                point = centre + Unit(origin - centre) * (target->Height() / 3.0f);
        } else {
            const CR4Shape* shape = target->m_pShapeExtraRef;
            // A target without joints can only be hit through its shape; lacking a collision mesh
            // there, the blow is dropped before any sound or effect.
            if (!shape || !shape->CollisionMesh())
                return false;
            // The line follows the attacker's facing, not the direction to the target. If it
            // misses, the point lies one attacker's radius from the origin towards the shape's
            // middle.
            const __Vector3 end = origin + ForwardDirection() * kShapeReach;
            if (!shape->CollisionMesh()->CheckCollision(shape->Matrix(), origin, end, &point)) {
                const __Vector3 middle = shape->Position() + __Vector3{0, target->Height() / 2.0f, 0};
                point = origin + Unit(middle - origin) * Radius();
            }
        }
    }

    PlayerHost& host = ThePlayerHost();
    const __Vector3 at = target->m_Chr.Position();
    const auto hitEffect = [&] {
        int effect = HitEffectOf(m_pItemPlugExts[kRightHandPlug]);
        // The right hand's effect wins. TriggerHandHitEffect shows the left one itself, hence the
        // return, and the plain effect remains when neither item has one.
        if (effect == 0 && m_pItemPlugExts[kLeftHandPlug] && TriggerHandHitEffect(1, target, point))
            return;
        if (effect == 0)
            effect = kPlainHitEffect;
        host.TriggerBundleAt(target->m_iID, 0, effect, point, 0, -1);
    };

    // The death time already runs but the fall has not begun, so this blow starts it. Tested
    // before the miss flag, so a pending death is shown even then.
    if (target->m_fTimeDead > 0.0f && !Dying(*target)) {
        host.PlaySound(target->m_pSndHit, at);
        hitEffect();
        // The vector points from the target to the attacker, and the body is pushed against it:
        // with the attacker at z 0 and the target at z 5 it is (0, 0, -1), and the push goes
        // towards larger z.
        target->ActionDying(DyingKindOf(m_pItemPlugBasics[kRightHandPlug]), Unit(m_Chr.Position() - at));
        return true;
    }
    if (Dying(*target) || target->m_bAttackMissed)
        return true;

    host.PlaySound(target->m_pSndHit, at);
    hitEffect();
    target->m_fFlashLength = kStruckFlash;
    // Restarting the time lets a second blow within 0.3 begin the red tint anew.
    target->m_fFlashTime = 0.0f;
    target->m_fFlashColour[0] = 1.0f;
    target->m_fFlashColour[1] = 0.2f;
    target->m_fFlashColour[2] = 0.2f;
    target->m_fFlashColour[3] = 1.0f;
    host.PlaySound(target->m_pSndStruck, at);
    // The table lets only a standing or already struck target flinch; one that attacks, guards,
    // casts or sits keeps its animation and just gets the tint, sounds and effect.
    target->Action(PSA_STRUCK, false, nullptr, false);
    return true;
}
