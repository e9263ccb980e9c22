#include "R4Base/mesh/CR4PMeshInstance.h"

#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/resource/CR4Mng.h"

#include <climits>
#include <cmath>

CR4PMeshInstance::~CR4PMeshInstance() { CR4PMeshInstance::Release(); }

void CR4PMeshInstance::Release()
{
    m_indices = {};
    CR4Mng<CR4PMesh>::Instance().Delete(&m_pMesh);
    m_pCollapseUpTo = nullptr;
    m_iNumIndices = 0;
    m_iNumVertices = 0;
}

bool CR4PMeshInstance::Create(CR4PMesh* mesh)
{
    if (!mesh) {
        Release();
        return false;
    }
    m_pMesh = mesh;
    m_szName = mesh->Name();
    if (mesh->NumIndices() > 0)
        m_indices.assign(mesh->Indices(), mesh->Indices() + mesh->NumIndices());
    m_iNumVertices = mesh->MinNumVertices();
    m_iNumIndices = mesh->MinNumIndices();
    m_pCollapseUpTo = mesh->Collapses();
    return true;
}

bool CR4PMeshInstance::Split()
{
    const __EdgeCollapse* last = m_pMesh->Collapses() + m_pMesh->NumCollapses() - 1;
    if (m_pCollapseUpTo > last)
        return false;
    const __EdgeCollapse& c = *m_pCollapseUpTo;
    m_iNumIndices += c.NumIndicesToLose;
    m_iNumVertices += c.NumVerticesToLose;
    if (const std::int32_t* changes = m_pMesh->IndexChanges()) {
        const auto value = static_cast<std::uint16_t>(m_iNumVertices - 1);
        for (int k = 0; k < c.NumIndicesToChange; ++k)
            m_indices[changes[c.iIndexChanges + k]] = value;
    }
    ++m_pCollapseUpTo;
    return true;
}

void CR4PMeshInstance::SetLODByNumVertices(int n)
{
    if (!m_pCollapseUpTo || n == m_iNumVertices)
        return;
    if (n > m_iNumVertices) {
        while (m_iNumVertices < n && static_cast<long long>(m_iNumVertices) + m_pCollapseUpTo->NumVerticesToLose <= n)
            if (!Split())
                break;
    } else {
        const __EdgeCollapse* first = m_pMesh->Collapses();
        const std::int32_t* changes = m_pMesh->IndexChanges();
        while (m_pCollapseUpTo > first) {
            const __EdgeCollapse& c = *--m_pCollapseUpTo;
            m_iNumIndices -= c.NumIndicesToLose;
            if (changes) {
                const auto value = static_cast<std::uint16_t>(c.CollapseTo);
                for (int k = 0; k < c.NumIndicesToChange; ++k)
                    m_indices[changes[c.iIndexChanges + k]] = value;
            }
            m_iNumVertices -= c.NumVerticesToLose;
            if (m_iNumVertices <= n)
                break;
        }
    }
    // The zero record after the last one ends this at the end of the list.
    while (m_pCollapseUpTo->bShouldCollapse)
        if (!Split())
            break;
}

void CR4PMeshInstance::SetLOD(float d)
{
    if (!m_pMesh)
        return;
    const int count = m_pMesh->NumLODCtrls();
    const __LODCtrlValue* ctrl = m_pMesh->LODCtrls();
    if (count <= 0) {
        SetLODByNumVertices(INT_MAX);
        return;
    }
    if (d < ctrl[0].fDist) {
        SetLODByNumVertices(ctrl[0].iNumVertices);
        return;
    }
    if (d >= ctrl[count - 1].fDist) {
        SetLODByNumVertices(ctrl[count - 1].iNumVertices);
        return;
    }
    for (int i = 1; i < count; ++i) {
        if (ctrl[i].fDist <= d)
            continue;
        const __LODCtrlValue &lo = ctrl[i - 1], &hi = ctrl[i];
        // In float as the levels were tuned; the difference is taken in 64 bits and the result
        // clamped, so that no control table can overflow the integers.
        const float diff = static_cast<float>(static_cast<long long>(hi.iNumVertices) - lo.iNumVertices);
        const float step = std::trunc(diff * (d - lo.fDist) / (hi.fDist - lo.fDist));
        const double n = static_cast<double>(lo.iNumVertices) + (std::isnan(step) ? 0.0 : step);
        SetLODByNumVertices(static_cast<int>(std::fmax(INT_MIN, std::fmin(INT_MAX, n))));
        return;
    }
}

void CR4PMeshInstance::Render() const
{
    wf::gfx::RenderDevice* device = meshrender::Device();
    if (!m_pMesh || !device)
        return;
    device->SetFVF(FVF_VERTEX_T1);
    if (m_iNumIndices <= 3)
        return;
    const int triangles = m_iNumIndices / 3;
    const int batches = triangles / TrianglesPerBatch;
    const auto numVertices = static_cast<std::uint32_t>(m_iNumVertices);
    for (int b = 0; b < batches; ++b)
        device->DrawIndexedPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, 0, numVertices, TrianglesPerBatch,
                                       m_indices.data() + 3 * TrianglesPerBatch * b, m_pMesh->Vertices(),
                                       sizeof(__VertexT1));
    const int rest = triangles - TrianglesPerBatch * batches;
    if (rest > 0)
        device->DrawIndexedPrimitiveUP(wf::gfx::PrimitiveType::TriangleList, 0, numVertices,
                                       static_cast<std::uint32_t>(rest),
                                       m_indices.data() + 3 * TrianglesPerBatch * batches, m_pMesh->Vertices(),
                                       sizeof(__VertexT1));
}
