/*
 * Loads a plug's placement, material, mesh and textures, and draws its progressive mesh at a joint
 * of the character. Load reads all fields before it borrows from the shared managers, then
 * RecalcMatrix folds offset, scale and rotation into m_Matrix. Render uses only that matrix, so
 * code that changes one of the three has to call RecalcMatrix again. Whatever was borrowed goes
 * back through GiveBack, from both Release and the destructor.
 */
#include "R4Base/chr/CR4CPlugBase.h"

#include "R4Base/chr/ChrDraw.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/MeshRender.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/base/Dbcs.h"

using namespace wf::gfx;

namespace {

constexpr const char* kClass = "CR4CPlugBase";

// The extension from the last dot, lower-cased; empty without a dot.
std::string Extension(const std::string& name)
{
    // The dot is part of the result: Sword.R4PMesh gives .r4pmesh.
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : platform::DbcsLower(name.substr(dot));
}

} // namespace

CR4CPlugBase::CR4CPlugBase()
{
    m_dwType |= OBJ_CHARACTER_PLUG;
    m_iFileFormatVersion = DefaultFormatVersion;
}

CR4CPlugBase::~CR4CPlugBase() { GiveBack(); }

void CR4CPlugBase::GiveBack()
{
    auto& textures = CR4Mng<CR4Texture>::Instance();
    textures.Delete(&m_pTex);
    textures.Delete(&m_pTex2);
    CR4Mng<CR4Mesh>::Instance().Delete(&m_pMesh);
    m_PMeshInst.Release();
}

void CR4CPlugBase::Release()
{
    m_ePlugType = PLUGTYPE_WEAPON;
    m_nJointIndex = 0;
    GiveBack();
    m_Mtl.Init();
    m_vOffset = {0, 0, 0};
    m_vScale = {1, 1, 1};
    m_MtxRot = __Matrix44::Identity();
    m_Matrix = __Matrix44::Identity();
    CR4BaseFileAccess::Release();
}

bool CR4CPlugBase::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        loadcheck::Refuse(file, kClass, "object name cut short");
    const std::int32_t type = loadcheck::ReadInt32(file, kClass);
    // The cast makes a negative type a large unsigned number, so one test covers both ends: -1
    // becomes 4294967295 and falls back to PLUGTYPE_WEAPON.
    m_ePlugType = static_cast<std::uint32_t>(type) > PLUGTYPE_MAX ? PLUGTYPE_WEAPON : type;
    m_nJointIndex = loadcheck::ReadInt32(file, kClass);
    loadcheck::ReadExact(file, &m_vOffset, sizeof m_vOffset, kClass);
    loadcheck::ReadExact(file, &m_MtxRot, sizeof m_MtxRot, kClass);
    loadcheck::ReadExact(file, &m_vScale, sizeof m_vScale, kClass);
    loadcheck::ReadExact(file, &m_Mtl, sizeof m_Mtl, kClass);
    // Both names are read before anything is fetched, so a refused second name fetches nothing.
    bool hasMesh = false, hasTexture = false;
    const std::string mesh = loadcheck::ReadName(file, MaxNameLength, kClass, "mesh name", &hasMesh);
    const std::string texture = loadcheck::ReadName(file, MaxNameLength, kClass, "texture name", &hasTexture);

    if (hasMesh) {
        const std::string ext = Extension(mesh);
        // The extension chooses the manager. A name with another extension, or none, fetches no
        // mesh and the load still succeeds.
        if (ext == ".r4pmesh") {
            const CR4PMesh* shown = m_PMeshInst.Mesh();
            // When the instance already shows this mesh it is kept, which saves giving it back and
            // fetching it again.
            if (!shown || shown->FileName() != mesh) {
                m_PMeshInst.Release();
                m_PMeshInst.Create(CR4Mng<CR4PMesh>::Instance().Get(mesh));
            }
        } else if (ext == ".r4mesh") {
            // A mesh of this kind is held in m_pMesh, but Render below draws only m_PMeshInst.
            auto& meshes = CR4Mng<CR4Mesh>::Instance();
            meshes.Delete(&m_pMesh);
            m_pMesh = meshes.Get(platform::DbcsLower(mesh));
        }
    }
    if (hasTexture) {
        auto& textures = CR4Mng<CR4Texture>::Instance();
        textures.Delete(&m_pTex);
        m_pTex = textures.Get(texture, CharacterTextureLOD);
    }
    RecalcMatrix();
    return true;
}

void CR4CPlugBase::RecalcMatrix()
{
    __Matrix44 scale;
    MatrixScaling(&scale, m_vScale.x, m_vScale.y, m_vScale.z);
    // Scale is applied first, then rotation. The position is written after the product, so the
    // offset is scaled but not rotated: offset (0, 2, 0) with scale (1, 1.5, 1) gives (0, 3, 0).
    MatrixMultiply(&scale, &m_Matrix, &m_MtxRot);
    m_Matrix.SetPosition({m_vOffset.x * m_vScale.x, m_vOffset.y * m_vScale.y, m_vOffset.z * m_vScale.z});
}

void CR4CPlugBase::SetTexture2(const std::string& name) { ChangeCharacterTexture(m_pTex2, name); }

void CR4CPlugBase::SetTexture(const std::string& name) { ChangeCharacterTexture(m_pTex, name); }

void CR4CPlugBase::Render(const __Matrix44& world, const __Matrix44& joint)
{
    RenderDevice* device = EngineDevice;
    // The mesh pointer is used further down without a test, which relies on an instance with
    // vertices having a mesh.
    if (!device || !m_bVisible || m_PMeshInst.NumVertices() <= 0)
        return;
    chrdraw::MaterialFlags flags;
    flags.Apply(*device, m_Mtl);

    __Matrix44 m;
    MatrixMultiply(&m_Matrix, &m, &joint);
    MatrixMultiplyInPlace(&m, &world);
    device->SetTransform(TransformType::World, chrdraw::ToDevice(m));
    device->SetMaterial(m_Mtl);

    ITexture* tex = m_pTex ? m_pTex->Texture() : nullptr;
    ITexture* tex2 = m_pTex2 ? m_pTex2->Texture() : nullptr;
    // The second texture counts only together with the first; without the first, the plug is drawn
    // in its diffuse colour alone.
    if (tex) {
        device->SetTexture(0, tex);
        device->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        device->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        // Stage 1 multiplies the result of stage 0 by the second texture, so 0.8 from stage 0 and
        // 0.5 from the texture give 0.4.
        if (tex2) {
            device->SetTexture(1, tex2);
            device->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Modulate);
            device->SetTextureStageState(1, TextureStageState::ColorArg1, TexArg::Texture);
            device->SetTextureStageState(1, TextureStageState::ColorArg2, TexArg::Current);
        }
    } else {
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    }

    CR4PMesh* mesh = m_PMeshInst.Mesh();
    if (tex && tex2) {
        // The vertices with a second coordinate set are made at the first draw that needs them and
        // stay on the mesh, so later draws skip this step.
        if (!mesh->VerticesUV2())
            mesh->CreateUV2Vertices();
        device->SetFVF(FVF_VERTEX_T2);
        meshrender::DrawIndexedBatches(*device, mesh->VerticesUV2(), sizeof(__VertexT2), m_PMeshInst.NumVertices(),
                                       m_PMeshInst.Indices(), m_PMeshInst.NumIndices());
        // Stage 1 is switched off straight away; otherwise the highlight pass and later draws
        // would still be multiplied by the second texture.
        device->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
        device->SetTexture(1, nullptr);
    } else {
        m_PMeshInst.Render();
    }

    // The highlight draws the same mesh a second time over the base pass, and it gets a null
    // texture when the plug has none.
    if (m_fHighlight > chrdraw::HighlightThreshold) {
        chrdraw::HighlightPass pass(*device, m_fHighlight, m_crHighlight, tex);
        m_PMeshInst.Render();
    }
    // Undoes what flags.Apply set before the draw, so a return added between the two would leave
    // those states on the device.
    flags.Restore(*device);
}
