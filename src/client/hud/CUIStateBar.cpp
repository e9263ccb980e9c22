#include "client/hud/CUIStateBar.h"

#include "R4Base/base/StandIn.h"
#include "R4Base/tables/GameTableRecords.h"

#include <algorithm>

CUIStateBar::CUIStateBar() { WF_STANDIN(CUIStateBar); }

CUIStateBar::~CUIStateBar() = default;

void CUIStateBar::UpdateHP(int current, int maximum, bool atOnce)
{
    WF_STANDIN(CUIStateBar::UpdateHP);
    m_HP = {current, maximum};
}

void CUIStateBar::UpdateMSP(int current, int maximum, bool atOnce)
{
    WF_STANDIN(CUIStateBar::UpdateMSP);
    m_MSP = {current, maximum};
}

void CUIStateBar::UpdateExp(std::int64_t current, std::int64_t maximum, bool atOnce)
{
    WF_STANDIN(CUIStateBar::UpdateExp);
    m_Exp = {current, maximum};
}

CUIStateBar::MiniMapMarker* CUIStateBar::AddMiniMapMarker(int id, const __Vector3& pos, std::uint32_t color, bool upper)
{
    WF_STANDIN(CUIStateBar::AddMiniMapMarker);
    std::vector<MiniMapMarker>& list = upper ? m_UpperMarkers : m_LowerMarkers;
    list.push_back({pos, id, color});
    return &list.back();
}

void CUIStateBar::ClearMiniMapMarkers()
{
    WF_STANDIN(CUIStateBar::ClearMiniMapMarkers);
    m_LowerMarkers.clear();
    m_UpperMarkers.clear();
}

float CUIStateBar::SetMiniMapZoom(float zoom)
{
    WF_STANDIN(CUIStateBar::SetMiniMapZoom);
    m_fZoom = std::clamp(zoom, 1.0f, 6.0f);
    return m_fZoom;
}

void CUIStateBar::SetMiniMapSize(float width, float height)
{
    WF_STANDIN(CUIStateBar::SetMiniMapSize);
    m_fMapWidth = width;
    m_fMapHeight = height;
}

void CUIStateBar::SetMiniMapPicture(const std::string& textureFile)
{
    WF_STANDIN(CUIStateBar::SetMiniMapPicture);
    m_szMapPicture = textureFile;
}

bool CUIStateBar::UpdatePosition(const __Vector3& pos, float yaw)
{
    WF_STANDIN(CUIStateBar::UpdatePosition);
    m_vOwnPos = pos;
    m_fOwnYaw = yaw;
    return true;
}

void CUIStateBar::AddMagic(const __TABLE_UPC_SKILL& skill, float seconds)
{
    WF_STANDIN(CUIStateBar::AddMagic);
    m_Buffs.push_back({skill.dwID, seconds});
}

void CUIStateBar::DelMagic(const __TABLE_UPC_SKILL& skill)
{
    WF_STANDIN(CUIStateBar::DelMagic);
    std::erase_if(m_Buffs, [&](const BuffIcon& b) { return b.skillId == skill.dwID; });
}

void CUIStateBar::ClearMagic()
{
    WF_STANDIN(CUIStateBar::ClearMagic);
    m_Buffs.clear();
}
