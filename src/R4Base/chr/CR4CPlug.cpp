/*
 * Loads a plug's trace settings and embedded glow mesh, attaches effect bundles and draws them
 * after the plug base has drawn the item itself. Load ends by removing both effects, so SetEffects
 * has to follow Load. On each Render the main bundle is ticked, the wandering copies are placed
 * and drawn, and the glow is queued; without a main bundle, its part 0 and a glow mesh with
 * vertices, none of this happens. m_pFXPart points into the main bundle and must be cleared
 * whenever that bundle is replaced or dropped.
 */
#include "R4Base/chr/CR4CPlug.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/CR4FXPartBillBoard.h"
#include "R4Base/fx/FXAlphaQueue.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/mesh/RenderVertex.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include <cmath>

#include <fmt/format.h>

namespace {

constexpr const char* kClass = "CR4CPlug";

// Names the embedded meshes of the whole process apart.
int EmbeddedMeshCounter = 0;

} // namespace

// Constructor and destructor are defined here, where CR4FXBundle is complete, because the
// unique_ptr members cannot delete a type the header only declares.
CR4CPlug::CR4CPlug() = default;

CR4CPlug::~CR4CPlug() = default;

void CR4CPlug::DeleteBundles()
{
    m_pFXMainBundle.reset();
    m_pFXTailTemplate.reset();
    for (auto& copy : m_pFXTailCopies)
        copy.reset();
    m_pFXPart = nullptr;
}

void CR4CPlug::Release()
{
    CR4CPlugBase::Release();
    m_bRenderTrace = false;
    m_nTraceStep = 0;
    m_crTrace = 0xFFFFFFFF;
    m_fTrace0 = m_fTrace1 = 0.0f;
    m_PMeshInstFX.Release();
    DeleteBundles();
}

bool CR4CPlug::Load(File& file)
{
    CR4CPlugBase::Load(file);
    m_nTraceStep = loadcheck::ReadInt32(file, kClass);
    // A count of 0 or less has no colour or lengths after it in the file; reading them anyway
    // would shift every later field.
    if (m_nTraceStep <= 0) {
        m_nTraceStep = 0;
    } else {
        if (m_nTraceStep > MaxTraceSteps)
            loadcheck::Refuse(file, kClass, "trace step count " + std::to_string(m_nTraceStep));
        m_crTrace = static_cast<std::uint32_t>(loadcheck::ReadInt32(file, kClass));
        loadcheck::ReadExact(file, &m_fTrace0, sizeof m_fTrace0, kClass);
        loadcheck::ReadExact(file, &m_fTrace1, sizeof m_fTrace1, kClass);
    }
    if (loadcheck::ReadInt32(file, kClass) != 0) {
        auto* mesh = new CR4PMesh();
        mesh->SetFormatVersion(m_iFileFormatVersion);
        // Nothing else owns the mesh yet, so when its Load throws it has to be freed here before
        // the exception travels on.
        try {
            mesh->Load(file);
        } catch (...) {
            delete mesh;
            throw;
        }
        // The counter gives each embedded mesh its own name in the manager; the first is
        // Temp_Plug_0.R4PMesh.
        mesh->SetFileName(fmt::format("Temp_Plug_{}.R4PMesh", EmbeddedMeshCounter++));
        m_PMeshInstFX.Release();
        if (CR4Mng<CR4PMesh>::Instance().Add(mesh) >= 0)
            m_PMeshInstFX.Create(mesh);
        else
            delete mesh; // refused (and logged): nothing can give it back later
    }
    m_szFXMainName.clear();
    m_szFXTailName.clear();
    // With an empty effect name the colour argument is not used, so the trace colour just read
    // from the file stays.
    SetEffects("", "", 0xFFFFFFFF);
    return true;
}

namespace {
// A bundle loaded from a file and started without source, target or sound; null when the file does not load.
std::unique_ptr<CR4FXBundle> StartBundle(const std::string& name)
{
    auto bundle = std::make_unique<CR4FXBundle>();
    if (!bundle->LoadFromFile(name))
        return nullptr;
    bundle->Trigger(0, -1, -1, -1);
    return bundle;
}
} // namespace

// The two names are handled independently. When the running bundle already has the effect name,
// the whole first branch is skipped and traceColour is not applied.
void CR4CPlug::SetEffects(const std::string& effectName, const std::string& wanderName, std::uint32_t traceColour)
{
    if (effectName.empty()) {
        m_pFXMainBundle.reset();
        m_pFXPart = nullptr;
        m_szFXMainName.clear();
    } else if (!m_pFXMainBundle || m_pFXMainBundle->FileName() != effectName) {
        m_szFXMainName = effectName;
        // Cleared before the assignment below destroys the old bundle that it points into.
        m_pFXPart = nullptr;
        m_pFXMainBundle = StartBundle(effectName);
        if (m_pFXMainBundle) {
            m_pFXPart = m_pFXMainBundle->Part(0);
            // A remainder of 437 gives a start age of 4.37, so plugs with the same effect do not
            // all animate in step.
            if (m_pFXPart)
                m_pFXPart->SetAge(static_cast<float>(R4Rand() % 1000) / 100.0f);
            m_crTrace = traceColour;
        } else {
            m_szFXMainName.clear();
            m_crTrace = 0xFFFFFFFF;
        }
    }

    const auto dropWander = [this] {
        m_pFXTailTemplate.reset();
        for (auto& copy : m_pFXTailCopies)
            copy.reset();
    };
    if (wanderName.empty()) {
        m_szFXTailName.clear();
        dropWander();
        return;
    }
    // Leaves the running copies as they are, so repeated calls with the same name do not restart
    // them.
    if (m_pFXTailTemplate && m_pFXTailTemplate->FileName() == wanderName)
        return;
    m_szFXTailName = wanderName;
    dropWander();
    auto templ = std::make_unique<CR4FXBundle>();
    if (!templ->LoadFromFile(wanderName)) {
        m_szFXTailName.clear();
        return;
    }
    // The size is the glow's y extent plus its z extent: 1.2 and 0.3 give 1.5 and a copy scale of
    // 1.05. Without a glow mesh, 2.0 gives 1.4.
    const CR4PMesh* glow = m_PMeshInstFX.Mesh();
    const float size = glow ? (glow->Max().y - glow->Min().y) + (glow->Max().z - glow->Min().z) : 2.0f;
    templ->Trigger(0, -1, -1, -1);
    // One file read serves both copies: each duplicates the template and is then triggered on its
    // own.
    for (auto& copy : m_pFXTailCopies) {
        copy = std::make_unique<CR4FXBundle>();
        copy->Duplicate(*templ);
        copy->SetFormatVersion(templ->FormatVersion());
        copy->Trigger(0, -1, -1, -1);
        copy->SetScale(size * 0.7f);
    }
    // Stored last, so the template is set only once both copies exist; Render uses it as the
    // switch for drawing them.
    m_pFXTailTemplate = std::move(templ);
}

void CR4CPlug::Render(const __Matrix44& world, const __Matrix44& joint)
{
    if (!m_bVisible)
        return;
    CR4CPlugBase::Render(world, joint);
    const CR4PMesh* glow = m_PMeshInstFX.Mesh();
    if (!m_pFXMainBundle || !m_pFXPart || !glow || !glow->Vertices())
        return;
    m_pFXMainBundle->Tick(); // it only animates its part: nothing places, draws or restarts it

    const __Vector3 lo = glow->Min(), extent = glow->Max() - glow->Min();
    __Matrix44 placed;
    // The product goes into the second argument. Plug matrix, joint and world are applied in that
    // order, which takes a point of the glow from its own space to world space.
    MatrixMultiply(&m_Matrix, &placed, &joint);
    MatrixMultiplyInPlace(&placed, &world);
    if (m_pFXTailTemplate) {
        for (auto& copy : m_pFXTailCopies) {
            if (!copy)
                continue;
            // A new point of the middle half of the glow's box every frame, drawn in the order z, y, x.
            __Vector3 p;
            // The remainder runs from 0 to 49, so the point lies between 25% and 74% of the
            // extent. With lo 0, extent 2 and remainder 20, z is 0.5 + 0.4 = 0.9.
            p.z = lo.z + 0.25f * extent.z + extent.z * static_cast<float>(R4Rand() % 50) / 100.0f;
            p.y = lo.y + 0.25f * extent.y + extent.y * static_cast<float>(R4Rand() % 50) / 100.0f;
            p.x = lo.x + 0.25f * extent.x + extent.x * static_cast<float>(R4Rand() % 50) / 100.0f;
            copy->SetPosition(Vec3TransformCoord(p, placed));
            copy->Tick();
            copy->Render();
        }
    }
    // Bit 0 of the part's flags decides only whether the glow is queued; the wandering copies
    // above are drawn either way.
    if (m_pFXPart->RenderFlags() & 1u)
        QueueGlow(placed, extent.y);
}

void CR4CPlug::QueueGlow(const __Matrix44& placed, float extentY)
{
    const CR4PMesh* glow = m_PMeshInstFX.Mesh();
    const __Vector3 eye = CurrentCameraData.vEye;
    // The level of detail follows distance times field of view, so a narrower view counts as being
    // nearer: 10 away at 0.8 radians gives 8. It is set before the loop below reads the instance's
    // counts.
    m_PMeshInstFX.SetLOD((eye - placed.Position()).Length() * CurrentCameraData.fFOV);

    // The part's frame as a billboard holds it; other kinds give their first.
    const auto* billboard = dynamic_cast<const CR4FXPartBillBoard*>(m_pFXPart);
    const int frame = billboard ? billboard->Frame() : 0;
    const int frames = m_pFXPart->NumTextures();
    const auto textureAt = [&](int offset) -> wf::gfx::ITexture* {
        if (frames <= 0)
            return nullptr;
        // The double remainder keeps the index in 0..frames-1 even for a negative frame: frame -2
        // with 3 textures and offset 0 gives -2, then 1.
        const CR4Texture* t = m_pFXPart->Texture(((frame + offset) % frames + frames) % frames);
        return t ? t->Texture() : nullptr;
    };

    // The fraction of the scaled age makes a sawtooth from -0.035 up to 0.035, then back. An age
    // of 2 gives 2.4, a fraction of 0.4 and a wobble of -0.007.
    const float age = m_pFXMainBundle->Age() * 1.2f;
    const float wobble = (age - std::floor(age)) * 0.07f - 0.035f;
    // Reading vertex 0 relies on Render having checked that the glow has vertices.
    const __Vector3 normal = glow->Vertices()[0].n;
    const float turn = 0.0872665f; // 5 degrees

    for (int k = 0; k < 3; ++k) {
        __Matrix44 m = placed;
        // The first layer uses the placement as it is. The other two are turned and shifted in the
        // glow's own space before placement, in opposite directions, so they move apart and
        // together around the first.
        if (k > 0) {
            __Matrix44 tilt;
            MatrixRotationY(&tilt, k == 1 ? -turn : turn);
            tilt.SetPosition(normal * (k == 1 ? wobble : -wobble));
            MatrixMultiply(&tilt, &m, &placed);
        }
        FXAlphaDraw draw;
        draw.sortKey = (eye - m.Position()).Length() + extentY;
        draw.srcBlend = m_pFXPart->SrcBlend();
        draw.destBlend = m_pFXPart->DestBlend();
        draw.renderFlags = m_pFXPart->RenderFlags();
        // Once the frame reaches the texture count, the first layer goes untextured while the
        // others wrap round: frame 3 of 3 gives none, then textures 1 and 2.
        draw.texture = frame < frames || k > 0 ? textureAt(k) : nullptr;
        draw.fvf = FVF_VERTEX_T1;
        draw.type = wf::gfx::PrimitiveType::TriangleList;
        draw.primitiveCount = m_PMeshInstFX.NumIndices() / 3;
        draw.stride = sizeof(__VertexT1);
        draw.vertices = glow->Vertices();
        draw.vertexCount = static_cast<std::uint32_t>(m_PMeshInstFX.NumVertices());
        draw.indices = m_PMeshInstFX.Indices();
        draw.world = &m;
        // A refused draw ends the glow for this frame, and the layers left are not tried.
        if (!QueueAlphaDraw(draw))
            return;
    }
}
