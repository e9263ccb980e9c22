// The character's life cycle, identity and texts, the geometric queries of effects and skills, and the
// hostility rules.
#include "client/players/CPlayerBase.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/texts/Texts.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// IsHostileTo treats a character with this authority as hostile to nobody. It is tested on the
// attacking side alone, so others may still be hostile to it.
constexpr std::int32_t kAuthorityNoAttack = 250;
constexpr int kTextInfoFace = 2203;
constexpr int kTextBalloonFace = 2201;
constexpr int kFontHeight = 12;
// Bytes are counted, not letters: 20 bytes stay 4 seconds, and text in a multi-byte encoding stays
// longer than its letters suggest.
constexpr float kBalloonSecondsPerByte = 0.2f;

} // namespace

std::unique_ptr<CDFont> MakeCharacterFont(int faceText, std::uint32_t flags)
{
    auto font = std::make_unique<CDFont>(GetText(faceText), kFontHeight, flags);
    font->SetDevice(EngineDevice);
    font->SetScale(1.0f);
    font->CreateGdiFont();
    return font;
}

// Brings an angle into -pi to pi. fmod leaves less than one full turn either way, so a single
// correction is enough: 4.0 becomes about -2.28. Infinity and NaN give 0, which keeps them out of
// the yaw.
float WrapAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    angle = std::fmod(angle, kTwoPi);
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

CPlayerBase::CPlayerBase()
{
    ResetModelPieces();
    // Start and end are paired by position, giving the joint ranges 1 to 15 and 16 to 23, which
    // meet without a gap.
    m_Chr.m_nJointRangeStart = {1, 16};
    m_Chr.m_nJointRangeEnd = {15, 23};
    const float h = kShadowHalf;
    // A flat square around the origin with its normals pointing up. The texture's v runs from 1 at
    // +z to 0 at -z.
    m_vShadows = {{{{-h, 0, h}, {0, 1, 0}, 0, 1},
                   {{h, 0, h}, {0, 1, 0}, 1, 1},
                   {{h, 0, -h}, {0, 1, 0}, 1, 0},
                   {{-h, 0, -h}, {0, 1, 0}, 0, 0}}};
    m_ShadowTexture.Create(kShadowSide, kShadowSide, std::uint32_t(wf::gfx::Format::A4R4G4B4), false);
}

CPlayerBase::~CPlayerBase()
{
    m_pClanFont.reset();
    m_pNameFont.reset();
    m_pInfoFont.reset();
    m_pBalloonFont.reset();
    m_bSoundLoaded = false;
    ReleaseSounds();
    // The extra shape is a borrowed reference, so it is hidden here and not freed.
    if (m_pShapeExtraRef)
        m_pShapeExtraRef->m_bVisible = false;
    // The cloak goes with the model; the symbol it borrowed is held until then.
    m_Chr.SetCloakPlug(nullptr);
}

void CPlayerBase::ResetModelPieces()
{
    m_Chr.AllocParts(kParts);
    m_Chr.AllocPlugs(kPlugs);
}

void CPlayerBase::ReleaseSounds()
{
    PlayerHost& host = ThePlayerHost();
    for (CR4SndObj** s : {&m_pSndAttack, &m_pSndFootstep, &m_pSndStruck, &m_pSndIdle, &m_pSndHit})
        if (*s)
            host.DeleteSound(*s);
}

// Brings the character back to its starting values so that the object can be used again. The item
// and looks pointers refer to rows owned elsewhere and are just forgotten. The part and plug slots
// are allocated anew after the model's release, as in the constructor.
void CPlayerBase::Release()
{
    m_AnimQueue.clear();
    m_Chr.Release();
    ResetModelPieces();
    m_bSoundLoaded = false;
    ReleaseSounds();
    m_pLooksRef = nullptr;
    m_pItemPartBasics.fill(nullptr);
    m_pItemPartExts.fill(nullptr);
    m_pItemPlugBasics.fill(nullptr);
    m_pItemPlugExts.fill(nullptr);
    m_pShapeExtraRef = nullptr;
    CR4Base::Release();

    m_iIDTarget = -1;
    m_bAttackMissed = 0;
    m_bVisible = 1;
    std::fill(std::begin(m_fFlashColour), std::end(m_fFlashColour), 1.0f);
    m_fFlashTime = m_fFlashLength = 0.0f;
    m_fAlpha = 1.0f;
    m_fBlinkTime = 0.0f;
    m_fTimeDead = 0.0f;
    m_eState = m_eStateNext = PSA_STAND;
    m_eStateMove = PSM_STOP;
    m_eStateDying = 255;
    m_fTimeDying = 0.0f;
    m_fTurnSpeed = kDefaultTurnSpeed;
    m_fMoveSpeed = 0.0f;
    m_fYaw = m_fYawNext = 0.0f;
    m_fGroundHeight = m_fFallSpeed = 0.0f;
    m_fScaleTarget = m_fScale = 1.0f;
    m_iID = 0;
    m_szName.clear();
    m_crName = 0;
    m_eRace = m_eNation = m_eClass = 255;
    m_iLevel = m_iHPMax = m_iHP = 0;
    m_iAuthority = 1;
    m_iClanID = 0;
    m_bShowName = 1;
    m_vDirDying = {0, 0, 1};
    m_fCastingHoldTime = 0.0f;
    // These are factors, so their neutral value is 1. The skill manager multiplies the cast time
    // by the attack speed; at 0 a cast would be released at once.
    m_fAttackAniSpeed = m_fMoveAniSpeed = 1.0f;
    m_bAnimLooped = 0;
}

void CPlayerBase::SetIDAndName(std::int32_t id, const std::string& name, std::uint32_t colour)
{
    m_iID = id;
    m_szName = name;
    m_crName = colour;
}

void CPlayerBase::SetInfoText(const std::string& text, std::uint32_t colour)
{
    // Empty text removes the font object itself, and the next text that isn't empty creates it
    // again. SetBalloonText works the same way and clears its timer too.
    if (text.empty()) {
        m_pInfoFont.reset();
        return;
    }
    if (!m_pInfoFont)
        m_pInfoFont = MakeCharacterFont(kTextInfoFace, CDFont::BOLD);
    m_pInfoFont->SetText(text);
    m_pInfoFont->SetFontColor(colour);
}

void CPlayerBase::SetBalloonText(const std::string& text, std::uint32_t colour)
{
    if (text.empty()) {
        m_pBalloonFont.reset();
        m_fTimeBalloon = 0.0f;
        return;
    }
    if (!m_pBalloonFont)
        m_pBalloonFont = MakeCharacterFont(kTextBalloonFace, 0);
    m_fTimeBalloon = float(text.size()) * kBalloonSecondsPerByte;
    // Going through c_str ends the shown text at the first zero byte.
    m_pBalloonFont->SetText(std::string_view(text.c_str()));
    m_pBalloonFont->SetFontColor(colour);
}

float CPlayerBase::Height() const
{
    if (const CR4Shape* shape = m_pShapeExtraRef) {
        const __Vector3 hi = Vec3TransformCoord(shape->Max(), shape->Matrix());
        const __Vector3 lo = Vec3TransformCoord(shape->Min(), shape->Matrix());
        return (hi.y - lo.y) * shape->Scale().y;
    }
    return m_Chr.Max().y * m_Chr.Scale().y;
}

// An attached shape takes the place of the model here, as in the other size queries.
// CMagicSkillMng::UseSkill adds this radius to a skill's range, so a larger character can be
// reached from farther away.
float CPlayerBase::Radius() const
{
    if (const CR4Shape* shape = m_pShapeExtraRef)
        return shape->Radius() * shape->Scale().y;
    return m_Chr.Radius() * m_Chr.Scale().y;
}

__Vector3 CPlayerBase::ForwardDirection() const
{
    __Matrix44 rotation;
    const __Quaternion q = m_Chr.Rotation();
    QuaternionToMatrix(&rotation, &q);
    // The model faces +z when unrotated. The vector is transformed as a direction, so no
    // translation enters.
    return Vec3TransformNormal({0, 0, 1}, rotation);
}

bool CPlayerBase::JointPosition(int joint, __Vector3& position) const
{
    if (joint < 0 || joint >= m_Chr.JointCount())
        return false;
    // The joint's matrix is relative to the model, so the model's matrix carries it into the
    // world. For an index out of range the method returns false and leaves position untouched.
    position = Vec3TransformCoord(m_Chr.JointMatrices()[joint].Position(), m_Chr.Matrix());
    return true;
}

__Vector3 CPlayerBase::BoxMaxWorld() const
{
    if (const CR4Shape* shape = m_pShapeExtraRef)
        return Vec3TransformCoord(shape->Max(), shape->Matrix());
    // This is the model's own corner moved into the world, not the largest world coordinates.
    // After a half turn about the vertical axis its x and z can lie below those of BoxMinWorld.
    return Vec3TransformCoord(m_Chr.Max(), m_Chr.Matrix());
}

__Vector3 CPlayerBase::BoxMinWorld() const
{
    if (const CR4Shape* shape = m_pShapeExtraRef)
        return Vec3TransformCoord(shape->Min(), shape->Matrix());
    return Vec3TransformCoord(m_Chr.Min(), m_Chr.Matrix());
}

// Sets just the yaw to turn to, m_fYawNext; m_fYaw is not touched. Height is ignored so that a
// target above or below gives a plain heading. Null is accepted, so callers can pass a lookup's
// result directly.
void CPlayerBase::RotateTowards(const CPlayerBase* other)
{
    if (!other || other == this)
        return;
    __Vector3 d = other->Position() - Position();
    d.y = 0.0f;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length != 0.0f)
        d = d / length;
    m_fYawNext = WrapAngle(AngleFromSinCos(d.x, d.z));
}

CPlayerBase* CPlayerBase::TargetOf() const { return CharacterGetByIDOrMySelf(m_iIDTarget, false); }

CPlayerBase* CPlayerBase::LivingTargetOf() const { return CharacterGetByIDOrMySelf(m_iIDTarget, true); }

void CPlayerBase::RebuildCollisionBox()
{
    // The bounds have to be refreshed first, because the cube is built from them.
    m_Chr.FindMinMax();
    if (CR4VMesh* mesh = m_Chr.CollisionMesh())
        mesh->CreateCube(m_Chr.Min(), m_Chr.Max());
}

// Tells whether this character may treat b as an enemy under the zone's rule. The answer depends
// on direction: several rules look at b's nation or kind alone, so swapping the two can change it.
bool CPlayerBase::IsHostileTo(const CPlayerBase* b) const
{
    const CPlayerBase* a = this;
    if (!b || b == a || a->m_iAuthority == kAuthorityNoAttack)
        return false;
    // The rule comes from the own player's zone even when two other characters are compared.
    // Without an own player, rule 1 applies: different nations are hostile.
    const int rule = OwnPlayer ? OwnPlayer->m_byZoneRule : 1;
    const bool eitherNpc = a->m_eKind == CHR_KIND_NPC || b->m_eKind == CHR_KIND_NPC;
    const bool bNationNpc = b->m_eKind == CHR_KIND_NPC && b->m_eNation != 0;
    const bool aNoClan = a->m_iClanID <= 0;
    const bool bNoClan = b->m_iClanID <= 0;
    // A character without a clan counts as being in another clan than everybody, so two with clan
    // id 0 are not allies. Two with id 7 are.
    const bool otherClan = aNoClan || a->m_iClanID != b->m_iClanID;
    switch (rule) {
    case 0: return eitherNpc && b->m_eNation == 0;
    case 1: return a->m_eNation != b->m_eNation;
    case 2: return !bNationNpc;
    case 3:
    // An NPC that has a nation but no clan is spared; against others the clan decides. Rules 6 and
    // 7 spare NPCs with a nation even if they have a clan.
    case 4: return !(bNoClan && bNationNpc) && otherClan;
    case 5: return true;
    case 6:
    case 7: return !bNationNpc && otherClan;
    // Nations must differ, and if an NPC is involved one side must have nation 0. A player of
    // nation 1 is hostile to an NPC of nation 0, but not to one of nation 2.
    case 8: return a->m_eNation != b->m_eNation && (!eitherNpc || a->m_eNation == 0 || b->m_eNation == 0);
    default: return true;
    }
}

bool CPlayerBase::IsHostileTo(const FXCharacter& other) const
{
    // If the other object is not a CPlayerBase the cast gives null, which the overload above
    // answers with false.
    return IsHostileTo(dynamic_cast<const CPlayerBase*>(&other));
}

bool CPlayerBase::ShapeCentre(__Vector3& centre) const
{
    if (!m_pShapeExtraRef)
        return false;
    centre = BoxCenterWorld();
    return true;
}

const CR4VMesh* CPlayerBase::CollisionMesh() const { return m_Chr.CollisionMesh(); }

std::string CPlayerBase::IndexedPartFile(const __TABLE_PLAYER_LOOKS& looks, int part, int index)
{
    std::string file = TableCol::LooksPartFile(looks, part);
    if (file.size() >= 2 && file[1] == ':')
        file.erase(0, 2); // a drive letter is dropped
    if (file.empty())
        return {};
    const std::size_t slash = file.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = file.find_last_of('.');
    // A dot within a folder name is no extension, so the number then goes to the end. For index 3,
    // "chr\body.x" becomes "chr\body03.x" and "a.b\body" becomes "a.b\body03".
    if (dot == std::string::npos || dot < nameStart)
        dot = file.size();
    return fmt::format("{}{}{:02}{}", file.substr(0, nameStart), file.substr(nameStart, dot - nameStart), index,
                       file.substr(dot));
}

namespace {

// The frame of an animation record passed on this tick: above 0 (or, with nonZero, not 0), above the
// frame before the tick and not above the current one. A looped animation that wrapped in this tick
// passed the frames after the one before the tick up to its end, and those after its start up to the
// current one. (A layer just set to an animation stands on its start with the end as the frame before,
// which passes nothing.)
bool Passed(float frame, const __ChrAnimLayer& layer, bool nonZero)
{
    const bool set = nonZero ? frame != 0.0f : frame > 0.0f;
    if (!set)
        return false;
    // The lower bound is left out and the upper one included, so a frame is reported in one tick
    // and not again in the next: going from 10 to 12 passes 12, and the following tick starts
    // above it.
    if (layer.fFrmCur >= layer.fFrmPrev)
        return frame > layer.fFrmPrev && frame <= layer.fFrmCur;
    const __AnimEntry& e = *layer.pAni;
    // With a range of 0 to 30, a step from 28 round to 2 passes 29 and 1 but not 15.
    return (frame > layer.fFrmPrev && frame <= e.fFrmEnd) || (frame > e.fFrmStart && frame <= layer.fFrmCur);
}

} // namespace

bool IsFirstSoundFramePassed(const CR4Chr& model)
{
    const __ChrAnimLayer& upper = model.AnimLayer(CR4Chr::LAYER_UPPER);
    // An animation on the upper layer hides the main one completely, even if it has no sound
    // frame. On the upper layer a negative frame also counts as set, while the main layer needs
    // one above 0.
    if (upper.pAni)
        return Passed(upper.pAni->fFrmSound0, upper, true);
    const __ChrAnimLayer& main = model.AnimLayer(CR4Chr::LAYER_MAIN);
    return main.pAni && Passed(main.pAni->fFrmSound0, main, false);
}

bool IsSecondSoundFramePassed(const CR4Chr& model)
{
    const __ChrAnimLayer& upper = model.AnimLayer(CR4Chr::LAYER_UPPER);
    const __ChrAnimLayer& layer = upper.pAni ? upper : model.AnimLayer(CR4Chr::LAYER_MAIN);
    return layer.pAni && Passed(layer.pAni->fFrmSound1, layer, false);
}

bool IsStrikeFramePassed(const CR4Chr& model)
{
    const __ChrAnimLayer& upper = model.AnimLayer(CR4Chr::LAYER_UPPER);
    const __ChrAnimLayer& layer = upper.pAni ? upper : model.AnimLayer(CR4Chr::LAYER_MAIN);
    // Either strike frame is enough, so an animation with two blows can report both, in different
    // ticks. If both fall within one tick, the result is a single true.
    return layer.pAni && (Passed(layer.pAni->fFrmStrike0, layer, false) || Passed(layer.pAni->fFrmStrike1, layer, false));
}
