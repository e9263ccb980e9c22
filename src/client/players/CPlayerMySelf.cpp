// The own player's life cycle, record, looks on both models, clan name and preview. The per-frame update,
// movement and continuous attack are in CPlayerMySelf_Tick.cpp.
#include "client/players/CPlayerMySelf.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/UITypes.h"
#include "client/players/RenderChrInRect.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cmath>

// Keeps the user's character and its preview model m_ChrInv in step: the setters for looks, parts
// and plugs let the base change m_Chr first and then carry the result over to the preview. The own
// record is cleared by ResetOwnRecord, both at construction and on Release, and the clan font is
// derived from it by UpdateClanFont. OwnFootstepSound may point at this character's own footstep
// sound, so it is dropped before the base lets go of that sound. Drawing the preview borrows the
// device's lighting and puts it back.
CPlayerMySelf* OwnPlayer = nullptr;
CR4SndObj* OwnFootstepSound = nullptr;

namespace {

// The save, switch-off and restore loops in RenderPreviewModel all run to this count, and it sizes
// the array of saved flags. A light with a higher index would be neither switched off nor
// restored.
constexpr std::uint32_t kDeviceLights = 8;
// The preview turns its front a little to the viewer's left so that its shape reads.
constexpr float kPreviewTurn = 0.31415927f;
constexpr int kTextClanFace = 2202;
constexpr std::uint32_t kClanNameColour = 0xFFFF0000;
constexpr std::uint32_t kBold = 1;

} // namespace

// The attack clock starts at the current time, so the first interval is measured from construction
// and not from zero. The preview's part and plug slots are allocated here, before SetPart or
// SetPlug can fill them.
CPlayerMySelf::CPlayerMySelf()
{
    m_eKind = CHR_KIND_OWN;
    m_fAttackTimeRecent = GetTimeSeconds();
    m_ChrInv.AllocParts(kParts);
    m_ChrInv.AllocPlugs(kPlugs);
    ResetOwnRecord();
}

// Runs before the base destructor, while m_pSndFootstep can still be compared. The global is
// cleared only if it names this object's sound; a pointer to another sound is left alone.
CPlayerMySelf::~CPlayerMySelf()
{
    if (OwnFootstepSound && OwnFootstepSound == m_pSndFootstep)
        OwnFootstepSound = nullptr;
}

void CPlayerMySelf::ResetOwnRecord()
{
    m_iFace = m_iHair = 0;
    m_szClanName.clear();
    m_iClanGrade = 0;
    m_iClanAddOnKind = 0;
    m_iMSPMax = m_iMSP = 0;
    m_byClanBar = 0;
    // The list takes only std::int32_t members, since it holds pointers of one type; fields of
    // other widths are set by separate lines. A new stat has to be added here too, or it would
    // survive Release into the next character.
    for (std::int32_t* v : {&m_iStrength, &m_iStrength_Delta, &m_iStamina, &m_iStamina_Delta, &m_iDexterity,
                            &m_iDexterity_Delta, &m_iIntelligence, &m_iIntelligence_Delta, &m_iMagicPower,
                            &m_iMagicPower_Delta, &m_iAttack, &m_iAttack_Delta, &m_iGuard, &m_iGuard_Delta,
                            &m_iRegistFire, &m_iRegistFire_Delta, &m_iRegistIce, &m_iRegistIce_Delta, &m_iRegistLight,
                            &m_iRegistLight_Delta, &m_iRegistMagic, &m_iRegistMagic_Delta, &m_iRegistCurse,
                            &m_iRegistCurse_Delta, &m_iRegistPoison, &m_iRegistPoison_Delta, &m_iGold})
        *v = 0;
    m_byZoneRule = 1;
    m_byZoneTradeOtherNation = m_byZoneChatOtherNation = 0;
    m_wZoneAbilityValue = 0;
    m_iExpNext = 0;
    m_iLevelAtExp = 0;
    m_iRealmPoint = m_iRealmPointMonthly = 0;
    m_byRank = m_byRank2 = m_byKept = m_byClanKind = 0;
    m_iBonusPointRemain = m_iWeight = m_iWeightMax = 0;
}

// Puts the object back into a state from which another character can be set up without
// constructing it again. The base release comes last, because the comparison with m_pSndFootstep
// needs that pointer as it was.
void CPlayerMySelf::Release()
{
    m_bTargetOrPosMove = 0;
    m_iMoveTarget = -1;
    m_bRunMode = 0;
    m_bMoveContinous = 0;
    m_bStun = 0;
    m_fStunTime = 0.0f;
    m_fAttackTimeRecent = GetTimeSeconds();
    m_bTempMoveTurbo = 0;
    ResetOwnRecord();
    m_ChrInv.Release();
    // The slots are allocated again with the constructor's counts, ready for the next character's
    // parts and plugs.
    m_ChrInv.AllocParts(kParts);
    m_ChrInv.AllocPlugs(kPlugs);
    m_pObjectTarget = nullptr;
    if (OwnFootstepSound && OwnFootstepSound == m_pSndFootstep)
        OwnFootstepSound = nullptr;
    CPlayerBase::Release();
}

void CPlayerMySelf::InitSoundsAndFonts(std::int32_t /*nameFontFlags*/)
{
    // The caller's flags are dropped and 0 is passed on. The base returns early once its sounds
    // are loaded, but the clan font below is still brought up to date on each call.
    CPlayerBase::InitSoundsAndFonts(0);
    UpdateClanFont();
}

void CPlayerMySelf::SetClanAddOn(std::int32_t clanId, const std::string& clanName, std::int32_t grade,
                                 std::int32_t addOnKind)
{
    CPlayerBase::SetClanAddOn(clanId, clanName, grade, addOnKind);
    // The name has to be stored before UpdateClanFont runs, because that method reads the record
    // and takes no arguments.
    m_szClanName = clanName;
    m_iClanGrade = grade;
    m_iClanAddOnKind = addOnKind;
    UpdateClanFont();
}

void CPlayerMySelf::UpdateClanFont()
{
    if (m_szClanName.empty()) {
        m_pClanFont.reset();
        return;
    }
    // An existing font is kept and only its text and colour are set again, so a changed clan name
    // does not make a new font.
    if (!m_pClanFont)
        m_pClanFont = MakeCharacterFont(kTextClanFace, kBold);
    m_pClanFont->SetText(m_szClanName, 0);
    m_pClanFont->SetFontColor(kClanNameColour);
}

bool CPlayerMySelf::InitChr(const __TABLE_PLAYER_LOOKS* looks)
{
    // If the base refuses the row, the preview keeps its skeleton and animations. The row is
    // dereferenced only after the base has accepted it.
    if (!CPlayerBase::InitChr(looks))
        return false;
    m_ChrInv.SetJoint(TableCol::LooksJointFile(*looks));
    m_ChrInv.SetAnimControl(TableCol::LooksAnimFile(*looks));
    // The preview stands 2.1 units tall whatever the race's height; a model without height keeps its scale.
    const float height = m_Chr.Max().y * m_Chr.Scale().y;
    if (height > 0.0f) {
        // For example, a model 1.75 units high at scale 1 gives 2.1 / 1.75 = 1.2.
        const float s = 2.1f / height;
        m_ChrInv.SetScale(s, s, s);
    }
    return true;
}

CR4CPart* CPlayerMySelf::SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                                 const __TABLE_ITEM_EXT* ext)
{
    // The preview reads the file names back from m_Chr and not from the argument, so it gets what
    // the base settled on. The returned part belongs to the world model.
    CR4CPart* result = CPlayerBase::SetPart(part, file, basic, ext);
    // The base may also release or rebuild the lower body; the preview follows every part.
    for (int i = 0; i < kParts; ++i)
        m_ChrInv.SetPart(i, m_Chr.PartFile(i));
    return result;
}

CR4CPlug* CPlayerMySelf::SetPlug(int plug, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                                 const __TABLE_ITEM_EXT* ext)
{
    // An index out of range leaves both models and the attack sound unchanged.
    if (plug < 0 || plug >= kPlugs)
        return nullptr;
    CR4CPlug* result = CPlayerBase::SetPlug(plug, file, basic, ext);
    if (CR4CPlug* preview = m_ChrInv.SetPlug(plug, file); preview && (plug == kRightHandPlug || plug == kLeftHandPlug)) {
        // The world plug's scale is the file's scaled to the model's height; the preview takes the same.
        if (const CR4CPlug* world = m_Chr.Plug(plug)) {
            preview->m_vScale = world->m_vScale;
            // The matrix is worked out again because the scale it depends on has just been
            // replaced.
            preview->RecalcMatrix();
            preview->m_nJointIndex = world->m_nJointIndex;
        }
    }
    SetAttackSound(basic);
    return result;
}

void CPlayerMySelf::SetFacePart()
{
    if (!m_pLooksRef)
        return;
    const std::string file = IndexedPartFile(*m_pLooksRef, kFacePart, m_iFace);
    // Without a file the face already worn stays on, unlike the hair below.
    if (file.empty())
        return;
    SetPart(kFacePart, file, nullptr, nullptr);
}

void CPlayerMySelf::SetHairPart()
{
    if (!m_pLooksRef)
        return;
    const std::string file = IndexedPartFile(*m_pLooksRef, kHairPart, m_iHair);
    // This branch empties the part on each model itself, because it does not pass through SetPart,
    // which would otherwise update the preview.
    if (file.empty()) {
        m_Chr.SetPart(kHairPart, std::string());
        m_ChrInv.SetPart(kHairPart, std::string());
        return;
    }
    SetPart(kHairPart, file, nullptr, nullptr);
}

void CPlayerMySelf::Render(float sunAngle)
{
    // Level 2 becomes 1, and level 0 stays 0.
    m_Chr.SetChrLOD(std::max(0, m_Chr.ChrLOD() - 1));
    // The row is remembered because it lives outside this object: a row of 2 is 0 during the
    // base's drawing and 2 again afterwards. A negative row is not changed.
    const int row = CharacterLodRow;
    if (CharacterLodRow >= 0)
        CharacterLodRow = 0;
    CPlayerBase::Render(sunAngle);
    if (CharacterLodRow >= 0 && row <= 3)
        CharacterLodRow = row;
}

void CPlayerMySelf::ResetInventoryModelAnimation()
{
    const CR4AnimControl* anims = m_ChrInv.AnimControl();
    // Without a table, or with an empty one, count is 0 and the first call is skipped, as its
    // index would be -1.
    const int count = anims ? anims->Count() : 0;
    if (count > 0)
        m_ChrInv.SetAnimation(count - 1, true, 0.0f, 0.0f, true);
    m_ChrInv.SetAnimation(0, false, 0.0f, 0.0f, true);
    // RenderPreviewModel does not advance the model, so this update applies the new animation
    // before the next drawing.
    m_ChrInv.Tick(FRAME_ADVANCE);
}

void CPlayerMySelf::RenderInventoryModel(const UIRect& rect)
{
    // The turn of 0.314 radians is 18 degrees. Green is at full strength and red and blue at about
    // 0.86, which gives the light a faint green cast.
    RenderPreviewModel(rect, {0.8627451f, 1.0f, 0.8627451f, 0.0f}, kPreviewTurn);
}

void CPlayerMySelf::RenderPreviewModel(const UIRect& rect, const wf::gfx::ColorF& diffuse, float turn)
{
    wf::gfx::RenderDevice* d = EngineDevice;
    // Returns before any device state is touched, so there is nothing to put back.
    if (!d || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    using wf::gfx::RenderState;
    const std::uint32_t lighting = d->GetRenderState(RenderState::Lighting);
    bool enabled[kDeviceLights];
    for (std::uint32_t i = 0; i < kDeviceLights; ++i)
        enabled[i] = d->GetLightEnable(i);
    const wf::gfx::Light saved0 = d->GetLight(0);

    d->SetRenderState(RenderState::Lighting, 1);
    for (std::uint32_t i = 1; i < kDeviceLights; ++i)
        d->LightEnable(i, false);
    d->LightEnable(0, true);
    wf::gfx::Light light;
    light.type = wf::gfx::LightType::Point;
    light.diffuse = diffuse;
    light.direction = {0, 0, 0};
    light.position = {0, 2, 10};
    light.range = 100.0f;
    light.attenuation0 = 0.5f;
    d->SetLight(0, light);

    m_ChrInv.SetPosition(0.0f, 0.0f, 0.0f);
    // A quaternion about the up axis takes half the angle: a turn of 0.314 gives sine 0.156 and
    // cosine 0.988.
    m_ChrInv.SetRotation(0.0f, std::sin(turn / 2), 0.0f, std::cos(turn / 2));
    RenderChrInRect(&m_ChrInv, rect);

    // A return added between the saving above and this point would leave the preview's light on
    // for whatever is drawn next.
    d->SetRenderState(RenderState::Lighting, lighting);
    for (std::uint32_t i = 0; i < kDeviceLights; ++i)
        d->LightEnable(i, enabled[i]);
    d->SetLight(0, saved0);
}
