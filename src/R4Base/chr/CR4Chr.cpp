#include "R4Base/chr/CR4Chr.h"

#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

namespace {
const std::string kNone;
}

CR4Chr::~CR4Chr() { ReleaseParts(); }

void CR4Chr::ReleaseParts()
{
    for (Part& part : m_Parts)
        CR4Mng<CR4Texture>::Instance().Delete(&part.pTex2);
    m_Parts.clear();
}

void CR4Chr::Release()
{
    ReleaseParts();
    m_Plugs.clear();
    m_szJoint.clear();
    m_szAnimControl.clear();
    m_iAnimation = -1;
    m_iPlayCount = 0;
    CR4TransformCollision::Release();
}

void CR4Chr::AllocParts(int count)
{
    ReleaseParts();
    m_Parts.resize(std::size_t(count < 0 ? 0 : count));
}

void CR4Chr::AllocPlugs(int count)
{
    m_Plugs.assign(std::size_t(count < 0 ? 0 : count), std::string());
}

bool CR4Chr::SetPart(int index, const std::string& fileName)
{
    if (index < 0 || index >= int(m_Parts.size()))
        return false;
    m_Parts[std::size_t(index)].file = fileName;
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
    return (index >= 0 && index < int(m_Parts.size())) ? m_Parts[std::size_t(index)].file : kNone;
}

bool CR4Chr::SetPartTexture2(int index, const std::string& fileName, int lod)
{
    if (index < 0 || index >= int(m_Parts.size()))
        return false;
    CR4Texture*& held = m_Parts[std::size_t(index)].pTex2;
    const std::string key = r4mng::KeyOf(fileName);
    if (held && held->FileName() == key)
        return true;
    CR4Mng<CR4Texture>& textures = CR4Mng<CR4Texture>::Instance();
    textures.Delete(&held);
    held = textures.Get(fileName, lod);
    return true;
}

CR4Texture* CR4Chr::PartTexture2(int index) const
{
    return (index >= 0 && index < int(m_Parts.size())) ? m_Parts[std::size_t(index)].pTex2 : nullptr;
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
