#include "R4Base/mesh/CR4Skin.h"

#include "R4Base/files/File.h"
#include "R4Base/mesh/LoadChecks.h"

#include <algorithm>

namespace {
constexpr const char* kClass = "CR4Skin";
} // namespace

CR4Skin::CR4Skin() { m_dwType |= OBJ_SKIN; }

void CR4Skin::Release()
{
    m_skinVertices = {};
    m_maxJoint = -1;
    CR4IMesh::Release();
}

bool CR4Skin::Create(int f, int v, int u)
{
    if (!CR4IMesh::Create(f, v, u))
        return false;
    m_skinVertices = {};
    m_skinVertices.resize(static_cast<std::size_t>(v));
    m_maxJoint = -1;
    return true;
}

bool CR4Skin::Load(File& file)
{
    CR4IMesh::Load(file);
    for (__VertexSkinned& sv : m_skinVertices) {
        loadcheck::ReadExact(file, &sv.vOrigin, sizeof sv.vOrigin, kClass);
        const std::int32_t c = loadcheck::ReadInt32(file, kClass);
        std::int32_t reserved[2];
        loadcheck::ReadExact(file, reserved, sizeof reserved, kClass);
        sv.nAffect = c;
        if (c < 1) {
            sv.nAffect = 0;
            continue;
        }
        loadcheck::CheckFits(file, c, c > 1 ? 8 : 4, kClass);
        sv.pnJoints.resize(static_cast<std::size_t>(c));
        loadcheck::ReadArray(file, sv.pnJoints.data(), c, kClass);
        if (c > 1) {
            sv.pfWeights.resize(static_cast<std::size_t>(c));
            loadcheck::ReadArray(file, sv.pfWeights.data(), c, kClass);
        }
        for (int j : sv.pnJoints) {
            if (j < 0)
                loadcheck::Refuse(file, kClass, "negative joint index");
            m_maxJoint = std::max(m_maxJoint, j);
        }
    }
    return true;
}

