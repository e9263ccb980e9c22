#include "client/players/CPlayerBase.h"

#include "R4Base/tables/GameTableRecords.h"

#include <fmt/format.h>

namespace {

constexpr int kActionCount = 8;

} // namespace

CPlayerBase::CPlayerBase()
{
    m_Chr.AllocParts(kParts);
    m_Chr.AllocPlugs(kPlugs);
    m_Chr.m_nJointRangeStart = {1, 16};
    m_Chr.m_nJointRangeEnd = {15, 23};
}

void CPlayerBase::SetPosition(const __Vector3& position)
{
    m_vPosition = position;
    m_Chr.SetPosition(position);
}

bool CPlayerBase::InitChr(const __TABLE_PLAYER_LOOKS* looks)
{
    if (!looks)
        return false;
    m_pLooksRef = looks;
    if (!looks->szCol15.empty()) {
        // A whole-character file replaces skeleton, animations and parts.
        m_Chr.LoadFromFile(looks->szCol15);
        m_Chr.SetPosition(m_vPosition);
        return true;
    }
    m_Chr.SetJoint(looks->szCol2);
    m_Chr.SetAnimControl(looks->szCol3);
    // Skeletons with a full upper body play upper-body animations on joints 1..15 over legs 16..23.
    const int joints = m_Chr.JointCount();
    if (m_eRace != kRaceMonster && m_Chr.JointRoot()) {
        if (joints >= 24) {
            m_Chr.m_nJointRangeStart = {16, 1};
            m_Chr.m_nJointRangeEnd = {23, 15};
        } else if (joints >= 16) {
            m_Chr.m_nJointRangeStart[1] = 1;
            m_Chr.m_nJointRangeEnd[1] = 15;
        }
    }
    if (!looks->szCol16.empty())
        m_Chr.SetFXPlug(looks->szCol16);
    return true;
}

bool CPlayerBase::SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext)
{
    if (part < 0 || part >= kParts)
        return false;
    if (basic || ext)
        return false; // worn items on the model come with the item looks
    if (!file.empty())
        return ApplyPart(part, file);
    if (part == kFacePart) {
        SetFacePart();
        return true;
    }
    if (part == kHairPart) {
        SetHairPart();
        return true;
    }
    return m_pLooksRef && ApplyPart(part, m_pLooksRef->szPartFiles[part]);
}

std::string CPlayerBase::IndexedPartFile(const __TABLE_PLAYER_LOOKS& looks, int part, int index)
{
    std::string file = looks.szPartFiles[part];
    if (file.size() >= 2 && file[1] == ':')
        file.erase(0, 2); // a drive letter is dropped
    if (file.empty())
        return {};
    const std::size_t slash = file.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        dot = file.size();
    return fmt::format("{}{}{:02}{}", file.substr(0, nameStart), file.substr(nameStart, dot - nameStart), index,
                       file.substr(dot));
}

void CPlayerBase::SetFacePart()
{
    if (!m_pLooksRef)
        return;
    const std::string file = IndexedPartFile(*m_pLooksRef, kFacePart, m_iFace);
    if (!file.empty())
        ApplyPart(kFacePart, file);
}

void CPlayerBase::SetHairPart()
{
    if (!m_pLooksRef)
        return;
    ApplyPart(kHairPart, IndexedPartFile(*m_pLooksRef, kHairPart, m_iHair));
}

bool CPlayerBase::ApplyPart(int part, const std::string& file)
{
    return m_Chr.SetPart(part, file);
}

bool CPlayerBase::Action(int action, bool /*flag*/, CPlayerBase* /*target*/, bool /*force*/)
{
    if (action < 0 || action >= kActionCount)
        return false;
    m_iActionState = action;
    // The standing animation is entry 0 of the table; the others follow the state until the action table
    // of the players subsystem maps them.
    m_Chr.SetAnimation(action, 1, 0.0f, 0.0f, true);
    return true;
}
