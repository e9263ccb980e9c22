#include "R4Base/chr/CR4CPlug.h"

#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/resource/CR4Mng.h"

#include <fmt/format.h>

namespace {

constexpr const char* kClass = "CR4CPlug";

// Names the embedded meshes of the whole process apart.
int EmbeddedMeshCounter = 0;

} // namespace

CR4CPlug::~CR4CPlug() = default;

void CR4CPlug::DeleteBundles()
{
    // Effect bundles are not loaded yet (see SetEffects): the pointers are never set.
    m_pFXMainBundle = m_pFXTailTemplate = nullptr;
    m_pFXTailCopies = {};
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
        try {
            mesh->Load(file);
        } catch (...) {
            delete mesh;
            throw;
        }
        mesh->SetFileName(fmt::format("Temp_Plug_{}.R4PMesh", EmbeddedMeshCounter++));
        m_PMeshInstFX.Release();
        if (CR4Mng<CR4PMesh>::Instance().Add(mesh) >= 0)
            m_PMeshInstFX.Create(mesh);
        else
            delete mesh; // refused (and logged): nothing can give it back later
    }
    m_szFXMainName.clear();
    m_szFXTailName.clear();
    SetEffects("", "", 0xFFFFFFFF);
    return true;
}

void CR4CPlug::SetEffects(const std::string& effectName, const std::string& wanderName, std::uint32_t traceColour)
{
    // The effect subsystem does not load bundles yet, so a named effect is one that cannot be loaded: it
    // stays absent with its name emptied (the next call tries again) and the trace keeps no effect colour.
    if (effectName.empty() || !m_pFXMainBundle) {
        m_szFXMainName.clear();
        if (!effectName.empty())
            m_crTrace = 0xFFFFFFFF;
    }
    if (wanderName.empty() || !m_pFXTailTemplate)
        m_szFXTailName.clear();
    DeleteBundles();
}

void CR4CPlug::Render(const __Matrix44& world, const __Matrix44& joint)
{
    if (!m_bVisible)
        return;
    CR4CPlugBase::Render(world, joint);
    // The glow and the wandering copies need a running effect bundle, which the effect subsystem does not
    // load yet.
}
