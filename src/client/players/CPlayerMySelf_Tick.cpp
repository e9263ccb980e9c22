// The own player's update: death, the move step with its collision tests, walking to a point or after a
// character, continuous attack with its melee requests, the stun and cast timers.
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <algorithm>
#include <cmath>

namespace {

// A yaw is kept inside one full turn by adding or subtracting this once.
constexpr float kTwoPi = 6.2831853f;
constexpr float kDeadDelay = 3.0f;
constexpr float kArrivedDistance = 0.5f;
// Several melee requests in one frame only while swings follow each other this closely.
constexpr float kBurstWindow = 0.25f;
// Facing is judged by the dot product of two horizontal unit vectors. Above 0.7 means the target
// lies within about 45 degrees to either side of straight ahead.
constexpr float kFacingCosine = 0.7f;
constexpr std::uint8_t kAttackOpcode = 0x08;
constexpr int kSwingItemKindBow = 70, kSwingItemKindCrossbow = 80, kSwingItemKindRightBow = 71,
              kSwingItemKind100 = 100;
constexpr int kLeftHandWeaponSlot = 4;
constexpr std::uint8_t kCameraViewThirdPerson = 3;

// An empty hand gives -1, which matches none of the kind constants above, so callers need no null
// test of their own.
int KindOf(const __TABLE_ITEM_BASIC* basic) { return basic ? TableCol::ItemKind(*basic) : -1; }

bool DyingOrDead(const CPlayerBase& c) { return c.m_eState == PSA_DYING || c.m_eState == PSA_DEAD; }

float Distance(const __Vector3& a, const __Vector3& b)
{
    const __Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A value truncated into the 16-bit field of a request.
std::int16_t Wire16(float v)
{
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so anything not
    // finite becomes 0 first. Finite values saturate instead of wrapping: 40000 is sent as 32767.
    if (!std::isfinite(v))
        return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}


} // namespace

void CPlayerMySelf::Tick()
{
    const float dt = FrameTime;
    MainProcHost& proc = TheMainProcHost();
    // A dead player leaves before the base update. The regeneration state is only moved from 0 to
    // 1, so a later stage that is already set survives the following frames.
    if (m_eState == PSA_DEAD) {
        if (m_iRegenerationState == 0)
            m_iRegenerationState = 1;
        return;
    }
    // While the death timer is above zero the player neither moves nor attacks, whatever the state
    // says. The dying action is requested once the timer has passed three seconds.
    if (m_fTimeDead > 0.0f) {
        if (m_fTimeDead > kDeadDelay)
            Action(PSA_DYING, false, nullptr, false);
    } else if (m_eState == PSA_DYING) {
        if (m_bAttackContinous)
            proc.CommandDisableAttack();
    } else {
        // Movement comes before the attack, so the range and facing tests of this frame use the
        // position and yaw just reached.
        TickMove();
        if (m_bAttackContinous)
            TickContinuousAttack();
        if (m_bStun) {
            m_fStunTime -= dt;
            if (m_fStunTime < 0.0f) {
                m_bStun = 0;
                m_fStunTime = 0.0f;
            }
        }
        // Tested after the continuous attack, which may have changed the action state in this same
        // frame.
        if (m_eState == PSA_ATTACK || m_eState == PSA_CASTING)
            ProcessAttackHit();
        if (m_iCastingSkill != -1)
            m_fCastingTime += dt;
    }
    CPlayerBase::Tick();
}

void CPlayerMySelf::StopMove()
{
    // Clearing both the flag and the target id ends a walk to a point as well as a pursuit; a
    // target id of -1 with the flag set would mean a walk to a point.
    ActionMove(PSM_STOP);
    TheMainProcHost().MsgSend_Move(false);
    m_bTargetOrPosMove = 0;
    m_iMoveTarget = -1;
}

void CPlayerMySelf::TickMove()
{
    // The range test relies on the moving states being consecutive values from PSM_WALK to
    // PSM_WALK_BACKWARD. Any other state silences the footsteps and zeroes the speed.
    if (m_eStateMove < PSM_WALK || m_eStateMove > PSM_WALK_BACKWARD) {
        OwnFootstepSound = nullptr;
        m_fMoveSpeed = 0.0f;
        return;
    }
    // MoveStep returns exactly 0 when the way is blocked, so comparing a float for equality is
    // intended. The step is taken before the steering below, so a new yaw takes effect in the next
    // frame's step.
    if (MoveStep() == 0.0f) {
        StopMove();
        return;
    }
    OwnFootstepSound = m_pSndFootstep;
    if (IsFirstSoundFramePassed(m_Chr) || IsSecondSoundFramePassed(m_Chr))
        ThePlayerHost().PlaySound(m_pSndFootstep, Position());

    if (!m_bTargetOrPosMove)
        return;
    const __Vector3 pos = Position();
    m_vTargetPos.y = pos.y;
    if (m_iMoveTarget >= 0) {
        const CPlayerBase* followed = FollowedCharacter();
        if (!followed) {
            StopMove();
            return;
        }
        m_vTargetPos.x = followed->Position().x;
        m_vTargetPos.z = followed->Position().z;
    }
    __Vector3 d = m_vTargetPos - pos;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Standing exactly on the target gives a length of 0. The old yaw is then kept, which avoids a
    // division by zero.
    if (length > 0.0f)
        SetYaw(WrapAngle(AngleFromSinCos(d.x / length, d.z / length)));
    if (m_iMoveTarget < 0) {
        if (length < kArrivedDistance)
            StopMove();
        return;
    }
    CPlayerBase* followed = FollowedCharacter();
    if (!followed) {
        m_bTargetOrPosMove = 0;
        m_iMoveTarget = -1;
        return;
    }
    // This closes the loop with TickContinuousAttack, which starts the pursuit when the target is
    // too far away. Once in range the attack is enabled and the pursuit dropped, so the following
    // frames can swing.
    if (Distance(followed->Position(), pos) < AttackRange(followed)) {
        TheMainProcHost().CommandEnableAttack(followed);
        StopMove();
    }
}

// Gives null for a negative id, for a character that is gone or dead, and for the player's own id,
// so the player cannot follow itself. One that is still dying is found, since the lookup filters
// only PSA_DEAD.
CPlayerBase* CPlayerMySelf::FollowedCharacter() const
{
    CPlayerBase* c = CharacterGetByIDOrMySelf(m_iMoveTarget, true);
    return c == this ? nullptr : c;
}

// Runs once per frame while continuous attack is on. It picks one of two ways to strike by the
// kind of weapon held, and both are paced by m_fAttackTimeRecent, the time of the last strike.
void CPlayerMySelf::TickContinuousAttack()
{
    MainProcHost& proc = TheMainProcHost();
    CPlayerBase* target = TargetOf();
    if (!target) {
        proc.CommandDisableAttack();
        return;
    }
    const float now = GetTimeSeconds();
    const __TABLE_ITEM_BASIC* right = m_pItemPlugBasics[kRightHandPlug];
    const __TABLE_ITEM_BASIC* left = m_pItemPlugBasics[kLeftHandPlug];
    const int leftKind = KindOf(left), rightKind = KindOf(right);
    const bool bow = leftKind == kSwingItemKindBow || leftKind == kSwingItemKindCrossbow || rightKind == kSwingItemKindRightBow;
    if (bow || rightKind == kSwingItemKind100) {
        // The weapon's own skill in place of melee requests.
        const std::int32_t skillId = bow ? kBowSkill : kKind100Skill;
        if (const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(std::uint32_t(skillId))) {
            // The cast time column is in tenths of a second. A bow adds 0.15 s and is then scaled
            // by the attack speed: a column value of 12 gives 1.2 + 0.15 = 1.35 s, and at speed
            // 1.5 the wait is 0.9 s.
            float wait = float(TableCol::SkillCastTime(*skill)) / 10.0f;
            if (bow) {
                wait += 0.15f;
                if (m_fAttackAniSpeed > 0.0f)
                    wait /= m_fAttackAniSpeed;
            }
            if (now > m_fAttackTimeRecent + wait && !DyingOrDead(*target)) {
                if (CMagicSkillMng* skills = proc.MagicSkillMng())
                    skills->UseSkill(m_iIDTarget, skill);
                m_fAttackTimeRecent = now;
            }
        }
    } else {
        // The swing lasts one second unless both the weapon and its extension row are there. A
        // delay of 110 with 90 percent gives 1.1 * 0.9 = 0.99 s, which an attack speed of 1.1
        // shortens to an interval of 0.9 s.
        float swing = 1.0f;
        const __TABLE_ITEM_EXT* rightExt = m_pItemPlugExts[kRightHandPlug];
        if (right && rightExt)
            swing = float(TableCol::ItemAttackDelay(*right)) / 100.0f * float(TableCol::ExtAttackDelayPercent(*rightExt)) / 100.0f;
        const float interval = m_fAttackAniSpeed > 0.0f ? swing / m_fAttackAniSpeed : swing;
        CMagicSkillMng* skills = proc.MagicSkillMng();
        // No melee request goes out while a skill is being cast, even when the interval has run
        // out.
        if (now > m_fAttackTimeRecent + interval && !(skills && skills->IsCasting())) {
            if (IsInAttackRange(target, true)) {
                SendMeleeRequests(*target, swing, interval, now);
            } else {
                // The range test also fails when the target is near but not faced. In this view
                // the player then only turns; walking starts when the distance itself is too great
                // and no walk is under way, so the command is not repeated every frame.
                if (GameEngine && GameEngine->ViewMode() == kCameraViewThirdPerson) {
                    RotateTowards(target);
                    if (Distance(target->Position(), Position()) > AttackRange(target) && !m_bTargetOrPosMove) {
                        proc.CommandMove(1, true);
                        m_bTargetOrPosMove = 1;
                        m_iMoveTarget = target->m_iID;
                    }
                }
                if (m_eState != PSA_CASTING && m_eState != PSA_SIT)
                    Action(PSA_STAND, true, nullptr, false);
            }
        }
    }
    // Both branches store this very value of now, so exact equality tells that a strike was made
    // in this frame.
    if (m_fAttackTimeRecent == now)
        proc.CommandStandUp();
}

void CPlayerMySelf::SendMeleeRequests(const CPlayerBase& target, float swing, float interval, float now)
{
    int n = 1;
    const float since = now - m_fAttackTimeRecent;
    // When the interval is shorter than a frame, one request per frame would lose swings. The
    // elapsed time plus the remainder kept from last time is divided by the interval: 0.1 s at an
    // interval of 0.04 s gives 2 swings and carries 0.02 s over. At least one swing is sent and at
    // most kMaxSwingsPerFrame, and the remainder is capped at one interval so no backlog builds
    // up.
    if (interval > 0.0f && since < kBurstWindow) {
        const float x = since + m_fAttackDelta;
        n = std::clamp(static_cast<int>(x / interval), 1, kMaxSwingsPerFrame);
        m_fAttackDelta = std::clamp(x - float(n) * interval, 0.0f, interval);
    } else {
        // After a longer pause the old remainder is dropped, so waiting does not earn extra
        // swings.
        m_fAttackDelta = 0.0f;
    }
    // The distance is sent in tenths, less half the sum of both radii: 3.0 apart with radii of 0.5
    // each gives 2.5, sent as 25. The swing goes out in hundredths with 0.1 s added, so 1.0 s
    // becomes 110.
    const float t = (Distance(target.Position(), Position()) - (target.Radius() + Radius()) * 0.5f) * 10.0f;
    const auto id = static_cast<std::uint16_t>(target.m_iID);
    const auto e = static_cast<std::uint16_t>(Wire16((swing + 0.1f) * 100.0f));
    const auto dist = static_cast<std::uint16_t>(Wire16(t));
    // The 16-bit fields are written low byte first, independent of the machine's own byte order.
    // The id field carries the low 16 bits of the character's id.
    const std::uint8_t request[9] = {kAttackOpcode,
                                     0x01,
                                     0x01,
                                     static_cast<std::uint8_t>(id),
                                     static_cast<std::uint8_t>(id >> 8),
                                     static_cast<std::uint8_t>(e),
                                     static_cast<std::uint8_t>(e >> 8),
                                     static_cast<std::uint8_t>(dist),
                                     static_cast<std::uint8_t>(dist >> 8)};
    if (!(m_fTimeDead > 0.0f) && !DyingOrDead(*this))
        for (int i = 0; i < n; ++i)
            ThePlayerHost().Send(request, sizeof request);
    // An attack or cast already running is not restarted. The const_cast is there because Action
    // takes a pointer to a mutable character.
    if (m_eState != PSA_ATTACK && m_eState != PSA_CASTING && m_fAlpha == 1.0f)
        Action(PSA_ATTACK, true, const_cast<CPlayerBase*>(&target), false);
    m_fAttackTimeRecent = now;
}

float CPlayerMySelf::AttackRange(const CPlayerBase* target) const
{
    if (!target)
        return 0.0f;
    float range = (target->Radius() + Radius()) * 0.5f;
    const __TABLE_ITEM_BASIC* right = m_pItemPlugBasics[kRightHandPlug];
    const __TABLE_ITEM_BASIC* left = m_pItemPlugBasics[kLeftHandPlug];
    if (right)
        range += float(TableCol::ItemLength(*right)) / 10.0f;
    else if (left && TableCol::ItemSlot(*left) == kLeftHandWeaponSlot)
        range += float(TableCol::ItemLength(*left)) / 10.0f;
    return range;
}

bool CPlayerMySelf::IsInAttackRange(const CPlayerBase* target, bool facingTest) const
{
    if (!target || DyingOrDead(*target) || m_fAlpha != 1.0f || !IsHostileTo(target))
        return false;
    if (Distance(target->Position(), Position()) > AttackRange(target))
        return false;
    if (!facingTest)
        return true;
    // Height is removed before normalizing, so a target up or down a slope is judged by its
    // compass direction alone.
    __Vector3 forward = ForwardDirection();
    forward.y = 0.0f;
    __Vector3 toTarget = target->Position() - Position();
    toTarget.y = 0.0f;
    Vec3Normalize(&forward);
    Vec3Normalize(&toTarget);
    return forward.x * toTarget.x + forward.z * toTarget.z > kFacingCosine;
}

// Returns 0 so that each failed test in MoveStep can end with one return statement, and the caller
// reads that 0 as a blocked way.
float CPlayerMySelf::Blocked()
{
    MainProcHost& proc = TheMainProcHost();
    if (proc.Exists())
        proc.CommandMove(0, true);
    m_fMoveSpeed = 0.0f;
    return 0.0f;
}

float CPlayerMySelf::MoveStep()
{
    float speed = 0.0f;
    switch (m_eStateMove) {
    case PSM_RUN: speed = kRunSpeed; break;
    case PSM_WALK: speed = kWalkSpeed; break;
    case PSM_WALK_BACKWARD: speed = -kWalkSpeed; break;
    default: break;
    }
    speed *= m_fMoveAniSpeed;
    if (m_bTempMoveTurbo)
        speed *= 10.0f;
    m_fMoveSpeed = speed;
    float step = speed * FrameTime;
    // With a frame time of 0 nothing moves, but the nonzero speed is still returned, so the caller
    // does not mistake the frame for a blocked one.
    if (step == 0.0f)
        return speed;

    __Vector3 dir = ForwardDirection();
    // Walking backward becomes a positive step along the reversed direction, so the tests below
    // deal with the real direction of travel. The returned speed stays negative.
    if (step < 0.0f) {
        dir = dir * -1.0f;
        step = -step;
    }
    const __Vector3 from = Position();
    __Vector3 to = from + dir * step;
    PlayerHost& host = ThePlayerHost();
    CR4WorldBase* world = host.World();
    const bool indoor = host.WorldIndoor();
    const bool gameMaster = m_bTempMoveTurbo && m_iAuthority == 0;

    if (!gameMaster) {
        if (!world || !world->IsInMap(to.x, to.z))
            return Blocked();
        const float ownHeight = Height();
        // A character blocks only if the step brings the player closer to it, so one who already
        // stands too close can still walk away. With two heights of 2.0 the limit is 4.0 / 2.5 =
        // 1.6, or kBlockRange if that is smaller.
        const auto blocks = [&](const CPlayerBase& c) {
            const float now = Distance(c.Position(), from);
            return now < kBlockRange && now < (c.Height() + ownHeight) / 2.5f && Distance(c.Position(), to) < now;
        };
        if (OtherPlayerMgr) {
            for (const auto& [id, user] : OtherPlayerMgr->Users())
                if (user && !DyingOrDead(*user) && IsHostileTo(user.get()) && blocks(*user))
                    return Blocked();
            for (const auto& [id, npc] : OtherPlayerMgr->NPCs())
                if (npc && !npc->m_pShapeExtraRef && IsHostileTo(npc.get()) && blocks(*npc))
                    return Blocked();
        }
        // The test starts above the feet by the same height that the ground choice below accepts
        // as a step up, 0.6 indoors and 0.5 outdoors.
        const __Vector3 raised = from + __Vector3{0.0f, indoor ? 0.6f : 0.5f, 0.0f};
        if (world->CheckShapeCollisionAlongMove(raised, dir, step, nullptr, nullptr, nullptr))
            return Blocked();
    }

    float ground = from.y;
    if (world) {
        const float h = world->GetHeight(to.x, to.z);
        __Vector3 normal{0, 0, 0};
        const float s = world->GetShapeHeight(to, &normal);
        normal.y = 0.0f;
        if (indoor) {
            // A shape counts as floor if it is above the terrain and less than 0.6 above the feet.
            // The chosen floor may then lie at most 0.6 up or 1.2 down: at height 10, a floor at 9
            // is accepted and one at 8.5 blocks the way. In turbo the player passes and keeps the
            // old height.
            const float g = s > h && s < to.y + 0.6f ? s : h;
            if (g > to.y + 0.6f || g < to.y - 1.2f) {
                m_fGroundHeight = from.y;
                if (!m_bTempMoveTurbo)
                    return Blocked();
                ground = from.y;
            } else {
                ground = g;
            }
        } else if (!gameMaster) {
            if (s > h && s < to.y + 0.5f) {
                // With y cleared, the rest of the normal is its horizontal part, which is longer
                // the steeper the surface. A product of zero or less with the direction means the
                // move does not go down the slope, so steep shapes can be descended but not
                // climbed.
                const float horizontal = std::sqrt(normal.x * normal.x + normal.z * normal.z);
                if (horizontal > kSteepSlope && normal.x * dir.x + normal.z * dir.z <= 0.0f)
                    return Blocked();
                ground = s;
            } else {
                if (world->CheckIncline(to, dir, kSteepSlope))
                    return Blocked();
                ground = h;
            }
        } else {
            ground = s > h && s < to.y + 0.5f ? s : h;
        }
    }
    m_Chr.SetPosition(to);
    m_fGroundHeight = ground;
    return speed;
}

void CPlayerMySelf::ToggleAutoMove()
{
    m_bMoveContinous = !m_bMoveContinous;
    std::int16_t anim = 0;
    if (!m_bMoveContinous) {
        m_eStateMove = PSM_STOP;
        m_eState = PSA_STAND;
        anim = StandAnimation();
    } else {
        m_eStateMove = m_bRunMode ? PSM_RUN : PSM_WALK;
        // The first step is tried at once, and it reads m_eStateMove, so that must be set before.
        // If the way is blocked the whole switch is undone and the player stands.
        const float speed = MoveStep();
        anim = m_bRunMode ? std::int16_t(PSM_RUN) : std::int16_t(PSM_WALK);
        if (speed == 0.0f) {
            m_bMoveContinous = 0;
            m_eStateMove = PSM_STOP;
            m_eState = PSA_STAND;
            anim = StandAnimation();
        }
    }
    m_AnimQueue.clear();
    m_Chr.SetAnimation(anim, false, FRAME_ADVANCE, 0.0f, true);
}

void CPlayerMySelf::RotateBy(float rate)
{
    // One correction is enough as long as a frame turns less than a full circle: 6.2 + 0.2 = 6.4
    // wraps to about 0.117.
    float yaw = m_fYaw + rate * FrameTime;
    if (yaw >= kTwoPi)
        yaw -= kTwoPi;
    else if (yaw <= -kTwoPi)
        yaw += kTwoPi;
    SetYaw(yaw);
}

void CPlayerMySelf::SetYaw(float yaw)
{
    // The base update turns the model only while the yaw differs from the target yaw; a turn that sets
    // both at once puts the model's rotation in place itself.
    m_fYaw = m_fYawNext = yaw;
    // This is the quaternion for a turn about the vertical axis, which takes the sine and cosine
    // of half the angle.
    m_Chr.SetRotation(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f));
}
