/*
 * Adds joint influences to the indexed mesh and keeps them in two forms: one record per vertex,
 * filled by Load, and flat lists grouped by influence count, built by Pack. The base Load calls
 * the virtual Create, so the records already exist when Load here fills them. m_packed tells
 * whether the lists were built since the records were last remade.
 */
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
    m_packed = false;
    m_pack = {};
    m_maxJoint = -1;
    CR4IMesh::Release();
}

bool CR4Skin::Create(int f, int v, int u)
{
    // The base goes first because it may call the virtual Release, which would wipe records made
    // before it.
    if (!CR4IMesh::Create(f, v, u))
        return false;
    m_skinVertices = {};
    m_skinVertices.resize(static_cast<std::size_t>(v));
    m_maxJoint = -1;
    m_packed = false;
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
        // A single influence is stored as a joint without a weight, 4 bytes; more take 8 each, so
        // three need 24.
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
    Pack();
    return true;
}

// A vertex without influences enters none of the lists, and a weight that is not there counts as
// 0, also for a single joint, whose entry carries no weight.
void CR4Skin::Pack() const
{
    m_pack = {};
    Packed& p = m_pack;
    for (std::size_t v = 0; v < m_skinVertices.size(); ++v) {
        const __VertexSkinned& sv = m_skinVertices[v];
        const auto vertex = static_cast<std::uint32_t>(v);
        const std::size_t count = std::min(std::size_t(std::max(sv.nAffect, 0)), sv.pnJoints.size());
        const auto weight = [&](std::size_t k) { return k < sv.pfWeights.size() ? sv.pfWeights[k] : 0.0f; };
        if (count == 1) {
            p.single.push_back({sv.vOrigin, vertex, sv.pnJoints[0]});
        } else if (count == 2) {
            p.twin.push_back({sv.vOrigin, vertex, {sv.pnJoints[0], weight(0)}, {sv.pnJoints[1], weight(1)}});
        } else if (count > 2) {
            p.manyOrigins.push_back(sv.vOrigin);
            p.manyVertex.push_back(vertex);
            p.manyFirst.push_back(static_cast<std::uint32_t>(p.manyInfluences.size()));
            for (std::size_t k = 0; k < count; ++k)
                p.manyInfluences.push_back({sv.pnJoints[k], weight(k)});
        }
    }
    // The closing entry lets run i end at manyFirst[i + 1] for the last vertex too: runs of 3 and
    // 4 influences give 0, 3, 7.
    p.manyFirst.push_back(static_cast<std::uint32_t>(p.manyInfluences.size()));
    m_packed = true;
}

const CR4Skin::Packed& CR4Skin::PackedInfluences() const
{
    if (!m_packed)
        Pack();
    return m_pack;
}
