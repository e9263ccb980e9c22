/*
 * Dresses a character model in a cloak: a plug file chosen by race gives the shape, and one number
 * gives both textures, which are set on the plug before the model takes it over.
 */
#include "client/players/ChrCloak.h"

#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include <fmt/format.h>

#include <memory>

namespace {

// The joint a cloak hangs from when its file names none.
constexpr int kCloakJoint = 13;

} // namespace

std::string CloakColourTexture(int colour) { return fmt::format("Item\\cloak_c_{:02}.dxt", colour); }

std::string CloakPatternTexture(int pattern) { return fmt::format("Item\\cloak_m_{:02}.dxt", pattern); }

void SetChrCloak(CR4Chr& model, std::int8_t race, std::int32_t code)
{
    // The old cloak goes first, so a negative code or a plug file that fails to load leaves the
    // model without one.
    model.SetCloakPlug(nullptr);
    if (code < 0)
        return;
    auto cloak = std::make_unique<CR4CPlug_Cloak>();
    if (!cloak->LoadFromFile(fmt::format("Item\\Cloak_{:03}.r4cplug", int(race))))
        return;
    if (cloak->m_nJointIndex < 0)
        cloak->m_nJointIndex = kCloakJoint;

    // The last two digits choose the colour and the rest the pattern: 312 gives cloak_c_12 and
    // cloak_m_03.
    const std::string colour = CloakColourTexture(code % 100);
    const std::string pattern = code / 100 >= 1 ? CloakPatternTexture(code / 100) : std::string();
    auto& textures = CR4Mng<CR4Texture>::Instance();
    if (cloak->Mesh()) {
        cloak->m_pTexColor = textures.Get(colour, 0);
        cloak->m_pTexPattern = textures.Get(pattern, 0);
        cloak->m_pTexSymbol = nullptr;
        cloak->m_bSymbolBorrowed = false;
        cloak->SetTexture(colour);
        cloak->m_Cloak.Build(cloak->Mesh(), cloak->Texture());
    }
    model.SetCloakPlug(std::move(cloak));
}
