// The per-frame update of a character (ground, facing, scale, model and cloak, the animation queue, the
// struck tint, timed sounds, the dying push, the balloon) and the sounds and fonts it owns.
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CPlayerBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/PlayerHost.h"

#include <cmath>

namespace {

// Carries a character through one frame in a fixed order: fall, scale and yaw are written to
// m_Chr, the model is advanced, and the animation queue, struck tint and sound frames are then
// worked out from the advanced model. While m_pShapeExtraRef is set, that shape is ticked and the
// rest is skipped. Timers count FrameTime seconds, and their values switch the timed steps on and
// off. Tick plays sounds that InitSoundsAndFonts makes once under m_bSoundLoaded;
// ReleaseSoundsAndFonts clears the flag so that they can be made again, and SetAttackSound
// replaces the attack sound on its own.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kGravity = 9.8f;
constexpr int kTextNameFace = 2202;
constexpr int kHitSound = 100;

} // namespace

void CPlayerBase::InitSoundsAndFonts(std::int32_t nameFontFlags)
{
    // Without a looks row the flag stays clear, so a later call can still load. Once it is set,
    // further calls return here and do not take over a changed m_szName or m_crName.
    if (!m_pLooksRef || m_bSoundLoaded)
        return;
    m_bSoundLoaded = true;
    PlayerHost& host = ThePlayerHost();
    if (!m_pSndFootstep)
        m_pSndFootstep = host.CreateSound(TableCol::LooksFootstepSound(*m_pLooksRef));
    if (!m_pSndStruck)
        m_pSndStruck = host.CreateSound(TableCol::LooksStruckSound(*m_pLooksRef));
    if (!m_pSndIdle)
        m_pSndIdle = host.CreateSound(TableCol::LooksIdleSound(*m_pLooksRef));
    if (!m_pSndHit)
        m_pSndHit = host.CreateSound(kHitSound);
    // The left hand counts only when the right is empty; with both empty, held is null and
    // SetAttackSound falls back to the looks row.
    const __TABLE_ITEM_BASIC* held = m_pItemPlugBasics[kRightHandPlug] ? m_pItemPlugBasics[kRightHandPlug]
                                                                       : m_pItemPlugBasics[kLeftHandPlug];
    SetAttackSound(held);
    if (!m_pNameFont)
        m_pNameFont = MakeCharacterFont(kTextNameFace, std::uint32_t(nameFontFlags));
    m_pNameFont->SetText(m_szName);
    m_pNameFont->SetFontColor(m_crName);
}

void CPlayerBase::SetAttackSound(const __TABLE_ITEM_BASIC* basic)
{
    PlayerHost& host = ThePlayerHost();
    if (m_pSndAttack)
        host.DeleteSound(m_pSndAttack);
    if (basic)
        m_pSndAttack = host.CreateSound(TableCol::ItemAttackSound(*basic));
    else if (m_pLooksRef)
        m_pSndAttack = host.CreateSound(TableCol::LooksAttackSound(*m_pLooksRef));
}

void CPlayerBase::ReleaseSoundsAndFonts()
{
    if (!m_bSoundLoaded)
        return;
    m_bSoundLoaded = false;
    ReleaseSounds();
    m_pNameFont.reset();
    m_pInfoFont.reset();
    m_pClanFont.reset();
    m_pBalloonFont.reset();
}

void CPlayerBase::Tick()
{
    if (m_pShapeExtraRef) {
        m_pShapeExtraRef->Tick(FRAME_ADVANCE);
        return;
    }
    const float dt = FrameTime;
    PlayerHost& host = ThePlayerHost();

    // Falling to the ground, or standing on it.
    __Vector3 pos = m_Chr.Position();
    if (pos.y > m_fGroundHeight) {
        m_fFallSpeed += kGravity * dt;
        pos.y -= m_fFallSpeed;
        m_Chr.SetPosition(pos);
    }
    // A second test and not an else, so a fall step that overshoots is set onto the ground in the
    // same frame. It also lifts a character whose ground height has risen above it.
    if (pos.y < m_fGroundHeight) {
        pos.y = m_fGroundHeight;
        m_fFallSpeed = 0.0f;
        m_Chr.SetPosition(pos);
    }

    // Growing or shrinking toward the target scale at the whole difference per second.
    if (m_fScaleTarget != m_fScale) {
        // m_fScale keeps the starting scale until the target is reached, so the step stays
        // constant: from 1 to 2 with dt 0.1 the model grows by 0.1 a frame and takes about ten
        // frames. The test below treats the two directions apart, or a shrinking model would jump
        // to its target at once.
        float s = m_Chr.Scale().y + (m_fScaleTarget - m_fScale) * dt;
        if ((m_fScaleTarget > m_fScale && s >= m_fScaleTarget) || (m_fScaleTarget < m_fScale && s <= m_fScaleTarget)) {
            s = m_fScaleTarget;
            m_fScale = m_fScaleTarget;
        }
        m_Chr.SetScale(s, s, s);
    }

    // Turning toward the target yaw the shorter way.
    if (m_eState != PSA_DYING && m_eState != PSA_DEAD && m_fYaw != m_fYawNext) {
        const float step = dt * m_fTurnSpeed;
        const float d = m_fYawNext - m_fYaw;
        // Beyond half a turn the short way is the rest of the circle. From yaw 3.0 to -3.0, d is
        // -6.0 and remaining about 0.28, and the sign test below turns upward through pi instead
        // of back through zero.
        const float remaining = std::fabs(d) > kPi ? kTwoPi - std::fabs(d) : std::fabs(d);
        if (step >= remaining) {
            m_fYaw = m_fYawNext;
        } else {
            m_fYaw += ((d > 0.0f && d < kPi) || d <= -kPi) ? step : -step;
            // Brings the yaw back between -pi and pi after it crosses: 3.2 / pi truncates to 1,
            // and 3.2 - 2 pi gives about -3.08.
            for (int i = 0; i < 2 && std::fabs(m_fYaw) > kPi; ++i)
                m_fYaw -= std::trunc(m_fYaw / kPi) * kTwoPi;
        }
        m_Chr.SetRotation(0.0f, std::sin(m_fYaw * 0.5f), 0.0f, std::cos(m_fYaw * 0.5f));
    }

    // Movement decides the speed before attack does. A value outside 0.1 to 10 is ignored and the
    // model keeps the speed it had.
    const float speed = m_eStateMove != PSM_STOP ? m_fMoveAniSpeed : m_eState == PSA_ATTACK ? m_fAttackAniSpeed : 1.0f;
    if (speed > 0.1f && speed < 10.0f)
        m_Chr.m_fAniSpeed = speed;
    m_Chr.Tick(FRAME_ADVANCE);

    if (CR4CPlug_Cloak* cloak = m_Chr.CloakPlug()) {
        const int wind = m_eStateMove == PSM_WALK ? 1 : m_eStateMove == PSM_RUN ? 2 : m_eStateMove == PSM_WALK_BACKWARD ? 3 : 0;
        cloak->m_Cloak.Tick(m_Chr.ChrLOD(), m_fYaw, wind);
    }

    // The flag holds for one tick: it is cleared here and set again only if the advance above left
    // a play count, before the queue moves on.
    m_bAnimLooped = 0;
    if (m_Chr.PlayCount() > 0) {
        m_bAnimLooped = 1;
        AdvanceAnimationQueue();
    }

    // The struck tint fades back to the parts' own colours.
    if (m_fFlashLength > 0.0f) {
        // The whole own material is copied back once the time has passed the length. Zeroing the
        // length closes the outer test until a new tint is started.
        if (m_fFlashTime > m_fFlashLength) {
            m_fFlashTime = m_fFlashLength = 0.0f;
            for (int i = 0; i < m_Chr.PartCount(); ++i)
                if (CR4CPart* part = m_Chr.Part(i))
                    part->m_Mtl = part->m_MtlOrg;
        } else {
            const float t = m_fFlashTime / m_fFlashLength;
            // t runs from 0, the full flash colour, to 1, the part's own. With length 0.5 and time
            // 0.125, t is 0.25, and a flash value of 1.0 over an own 0.2 gives 0.75 + 0.05 = 0.8.
            // Mixing from m_MtlOrg keeps the fade from building on its own result.
            const auto mix = [&](float flash, float own) { return (1.0f - t) * flash + t * own; };
            for (int i = 0; i < m_Chr.PartCount(); ++i)
                if (CR4CPart* part = m_Chr.Part(i)) {
                    part->m_Mtl.diffuse.r = mix(m_fFlashColour[0], part->m_MtlOrg.diffuse.r);
                    part->m_Mtl.diffuse.g = mix(m_fFlashColour[1], part->m_MtlOrg.diffuse.g);
                    part->m_Mtl.diffuse.b = mix(m_fFlashColour[2], part->m_MtlOrg.diffuse.b);
                    part->m_Mtl.ambient.r = mix(m_fFlashColour[0], part->m_MtlOrg.ambient.r);
                    part->m_Mtl.ambient.g = mix(m_fFlashColour[1], part->m_MtlOrg.ambient.g);
                    part->m_Mtl.ambient.b = mix(m_fFlashColour[2], part->m_MtlOrg.ambient.b);
                }
        }
        m_fFlashTime += dt;
    }

    // Sounds at the character's sound frames.
    pos = m_Chr.Position();
    const bool first = IsFirstSoundFramePassed(m_Chr);
    const bool second = IsSecondSoundFramePassed(m_Chr);
    // Tested apart from the move state, so an attack made while moving can sound together with a
    // footstep.
    if (m_eState == PSA_ATTACK && (first || second))
        host.PlaySound(m_pSndAttack, pos);
    if (m_eStateMove == PSM_STOP) {
        if (m_eState == PSA_DYING && first && m_pLooksRef)
            host.PlayOneShot(TableCol::LooksDyingSound(*m_pLooksRef, R4Rand() % 2), pos);
        else if (m_eState == PSA_STAND && first)
            host.PlaySound(m_pSndIdle, pos);
    } else if ((first || second) && m_pSndFootstep && m_pSndFootstep != OwnFootstepSound) {
        host.PlaySound(m_pSndFootstep, pos);
    }

    // Zero means this clock is not running; it advances only after it has been given a positive
    // value.
    if (m_fTimeDead > 0.0f)
        m_fTimeDead += dt;

    // A dying character is pushed away from its killer for the first 0.4 s.
    if (m_eState == PSA_DYING) {
        if (m_eStateDying == 0 || m_eStateDying == 1) {
            const float u = m_fTimeDying;
            const float v = u <= 0.2f ? 5.0f : u < 0.4f ? (0.4f - u) * 5.0f : 0.0f;
            const float size = m_Chr.Radius() * m_Chr.Scale().y;
            if (v > 0.0f && size > 0.0f) {
                // Larger bodies are pushed less: size 1 gives a factor of 1.0 and size 2 gives
                // 0.65. At v = 5 and dt = 0.02 a body of size 1 moves 0.1 units. The size test
                // above also keeps the division away from zero.
                const float w = (0.7f / size + 0.3f) * v * dt;
                pos = m_Chr.Position() - m_vDirDying * w;
                // The ground where the body lands is its ground from now on: only a moving NPC's update
                // refreshes the stored height, and the fall above would lift the body back onto the old one.
                if (CR4WorldBase* world = host.World())
                    pos.y = m_fGroundHeight = world->GetHeight(pos.x, pos.z);
                m_Chr.SetPosition(pos);
            }
        }
        // Counted after the push has used it, and also for the dying states that are not pushed.
        m_fTimeDying += dt;
    }

    if (m_fTimeBalloon > 0.0f) {
        m_fTimeBalloon -= dt;
        if (m_fTimeBalloon < 0.0f) {
            m_fTimeBalloon = 0.0f;
            SetBalloonText(std::string(), 0);
        }
    }
}
