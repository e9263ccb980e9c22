#include "R4Base/chr/CR4Chr.h"

namespace {
const std::string kNone;
}

void CR4Chr::Release()
{
    m_Parts.clear();
    m_Plugs.clear();
    m_szJoint.clear();
    m_szAnimControl.clear();
    m_iAnimation = -1;
    m_iPlayCount = 0;
    CR4TransformCollision::Release();
}

void CR4Chr::AllocParts(int count)
{
    m_Parts.assign(std::size_t(count < 0 ? 0 : count), std::string());
}

void CR4Chr::AllocPlugs(int count)
{
    m_Plugs.assign(std::size_t(count < 0 ? 0 : count), std::string());
}

bool CR4Chr::SetPart(int index, const std::string& fileName)
{
    if (index < 0 || index >= int(m_Parts.size()))
        return false;
    m_Parts[std::size_t(index)] = fileName;
    return true;
}

bool CR4Chr::SetPlug(int index, const std::string& fileName)
{
    if (index < 0 || index >= int(m_Plugs.size()))
        return false;
    m_Plugs[std::size_t(index)] = fileName;
    return true;
}

const std::string& CR4Chr::PartFile(int index) const
{
    return (index >= 0 && index < int(m_Parts.size())) ? m_Parts[std::size_t(index)] : kNone;
}

const std::string& CR4Chr::PlugFile(int index) const
{
    return (index >= 0 && index < int(m_Plugs.size())) ? m_Plugs[std::size_t(index)] : kNone;
}

void CR4Chr::SetAnimation(int index, int playMode, float blend, float speed, bool resetSecondLayer)
{
    if (index != m_iAnimation)
        m_iPlayCount = 0;
    m_iAnimation = index;
}

void CR4Chr::Tick(float frame)
{
    // Without animation data there is nothing to play: the running animation is over at once.
    if (m_iAnimation >= 0 && m_iPlayCount == 0)
        m_iPlayCount = 1;
}

void CR4Chr::Render() {}
