#include "client/players/CPlayerMySelf.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/ui/UITypes.h"
#include "client/players/RenderChrInRect.h"
#include "platform/device/RenderDevice.h"

#include <cmath>

CPlayerMySelf* OwnPlayer = nullptr;
CR4SndObj* OwnFootstepSound = nullptr;

namespace {

constexpr std::uint32_t kDeviceLights = 8;
// The preview turns its front a little to the viewer's left so that its shape reads.
constexpr float kPreviewTurn = 0.31415927f;

} // namespace

CPlayerMySelf::CPlayerMySelf()
{
    m_eKind = CHR_KIND_OWN;
    m_ChrInv.AllocParts(kParts);
    m_ChrInv.AllocPlugs(kPlugs);
}

bool CPlayerMySelf::InitChr(const __TABLE_PLAYER_LOOKS* looks)
{
    if (!CPlayerBase::InitChr(looks))
        return false;
    m_ChrInv.SetJoint(TableCol::LooksJointFile(*looks));
    m_ChrInv.SetAnimControl(TableCol::LooksAnimFile(*looks));
    // The preview stands 2.1 units tall whatever the race's height; a model without height keeps its scale.
    const float height = m_Chr.Max().y * m_Chr.Scale().y;
    if (height > 0.0f) {
        const float s = 2.1f / height;
        m_ChrInv.SetScale(s, s, s);
    }
    return true;
}

CR4CPart* CPlayerMySelf::SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                                 const __TABLE_ITEM_EXT* ext)
{
    CR4CPart* result = CPlayerBase::SetPart(part, file, basic, ext);
    if (part >= 0 && part < kParts)
        m_ChrInv.SetPart(part, m_Chr.PartFile(part));
    return result;
}

void CPlayerMySelf::SetFacePart()
{
    if (!m_pLooksRef)
        return;
    const std::string file = IndexedPartFile(*m_pLooksRef, kFacePart, m_iFace);
    if (file.empty())
        return;
    m_Chr.SetPart(kFacePart, file);
    m_ChrInv.SetPart(kFacePart, file);
}

void CPlayerMySelf::SetHairPart()
{
    if (!m_pLooksRef)
        return;
    const std::string file = IndexedPartFile(*m_pLooksRef, kHairPart, m_iHair);
    m_Chr.SetPart(kHairPart, file);
    m_ChrInv.SetPart(kHairPart, file);
}

void CPlayerMySelf::ResetInventoryModelAnimation()
{
    m_ChrInv.SetAnimation(0, 1, 0.0f, 0.0f, true);
}

void CPlayerMySelf::RenderInventoryModel(const UIRect& rect)
{
    wf::gfx::RenderDevice* d = EngineDevice;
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
    light.diffuse = {0.8627451f, 1.0f, 0.8627451f, 0.0f};
    light.direction = {0, 0, 0};
    light.position = {0, 2, 10};
    light.range = 100.0f;
    light.attenuation0 = 0.5f;
    d->SetLight(0, light);

    m_ChrInv.SetPosition(0.0f, 0.0f, 0.0f);
    m_ChrInv.SetRotation(0.0f, std::sin(kPreviewTurn / 2), 0.0f, std::cos(kPreviewTurn / 2));
    RenderChrInRect(&m_ChrInv, rect);

    d->SetRenderState(RenderState::Lighting, lighting);
    for (std::uint32_t i = 0; i < kDeviceLights; ++i)
        d->LightEnable(i, enabled[i]);
    d->SetLight(0, saved0);
}
