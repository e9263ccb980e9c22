#pragma once
// The plug kind of a model's plug list (weapons, shields, clan add-ons): the plug base, a weapon trace
// (a fading band the model samples during the strike window of an attack animation), an optional
// embedded progressive mesh used as a glow shape, and two effect bundles the character code attaches
// to enchanted items. The first is never drawn: it animates the glow laid three times over the weapon
// (its first part gives the glow's textures and blend modes, its age the glow's wobble). The second is
// shown as two copies wandering over the middle of the glow shape.
//
// .r4cplug, second section (after the plug base's): int32 trace step count n; for n > 0: uint32 trace
// colour, float32 near length, float32 far length; int32 embedded-mesh flag; when it is not 0, a
// progressive-mesh record (see CR4PMesh). An embedded mesh is registered with CR4Mng<CR4PMesh> as
// "temp_plug_<n>.r4pmesh", n counting every embedded mesh of the process.
#include "R4Base/chr/CR4CPlugBase.h"

#include <array>
#include <memory>
#include <string>

class CR4FXBundle;
class CR4FXPartBase;

class CR4CPlug : public CR4CPlugBase {
public:
    // More trace steps than this refuse the file (each step poses the whole skeleton once a tick).
    static constexpr int MaxTraceSteps = 256;

    CR4CPlug();
    ~CR4CPlug() override;

    void Release() override;
    bool Load(File& file) override;
    void Render(const __Matrix44& world, const __Matrix44& joint) override;

    // Attaches the effect bundle (ticked, never drawn: it drives the glow) and the wandering effect by
    // file name; empty names remove them, and a name the bundle already carries keeps it running. A first
    // effect that cannot be loaded leaves it absent, its name empty and the trace colour 0xFFFFFFFF;
    // loaded, it sets the trace colour.
    void SetEffects(const std::string& effectName, const std::string& wanderName, std::uint32_t traceColour);

    const CR4PMeshInstance& GlowInstance() const { return m_PMeshInstFX; }
    CR4FXBundle* EffectBundle() const { return m_pFXMainBundle.get(); }
    CR4FXBundle* WanderTemplate() const { return m_pFXTailTemplate.get(); }
    CR4FXBundle* WanderCopy(int i) const { return (i == 0 || i == 1) ? m_pFXTailCopies[i].get() : nullptr; }
    const std::string& EffectName() const { return m_szFXMainName; }
    const std::string& WanderName() const { return m_szFXTailName; }

    bool m_bRenderTrace = false; // set every tick by the model
    std::int32_t m_nTraceStep = 0;
    std::uint32_t m_crTrace = 0x0FFFFFFF;
    float m_fTrace0 = 0.0f; // near edge, along the local y axis
    float m_fTrace1 = 0.0f; // far edge

private:
    void DeleteBundles();
    // The glow instance queued three times under the effect part's blend modes and textures, the second
    // and third turned 5 degrees either way and wobbling along the first vertex's normal.
    void QueueGlow(const __Matrix44& placed, float extentY);

    CR4PMeshInstance m_PMeshInstFX;
    std::unique_ptr<CR4FXBundle> m_pFXMainBundle;
    std::unique_ptr<CR4FXBundle> m_pFXTailTemplate;
    std::array<std::unique_ptr<CR4FXBundle>, 2> m_pFXTailCopies;
    CR4FXPartBase* m_pFXPart = nullptr; // part slot 0 of the effect bundle, not owned
    std::string m_szFXMainName;
    std::string m_szFXTailName;
};
