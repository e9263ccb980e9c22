/*
 * Loads one bundle with its joint binding and carries it along with that joint. Load reads the
 * name, starts the bundle at once and then reads the binding; Tick moves the bundle by the matrix
 * it is given and does nothing without one.
 */
#include "R4Base/fx/CR4FXPlugPart.h"

#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/math/R4Math.h"

#include <fmt/format.h>

namespace {
constexpr const char* kClass = "CR4FXPlugPart";
} // namespace

CR4FXPlugPart::CR4FXPlugPart() { m_dwType |= OBJ_FX_PLUG_PART; }

CR4FXPlugPart::~CR4FXPlugPart() = default;

void CR4FXPlugPart::Release()
{
    m_pFXB.reset();
    m_iRefIndex = -1;
    m_vOffset = {0, 0, 0};
    m_vDir = {0, 0, 1};
    CR4BaseFileAccess::Release();
}

bool CR4FXPlugPart::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        return false;
    const auto length = fxio::Read<std::int32_t>(file, kClass);
    if (length > MaxNameLength)
        loadcheck::Refuse(file, kClass, fmt::format("bundle name of {} bytes", length));
    m_pFXB.reset();
    if (length > 0) {
        std::string name(static_cast<std::size_t>(length), '\0');
        loadcheck::ReadExact(file, name.data(), length, kClass);
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        auto bundle = std::make_unique<CR4FXBundle>();
        // A bundle that fails to load is dropped and reading goes on, so the fields after the name
        // are still consumed and the next entry starts at the right place.
        if (bundle->LoadFromFile(name)) {
            bundle->Init();
            bundle->Trigger(0, 0, 0, -1);
            m_pFXB = std::move(bundle);
        }
    }
    m_iRefIndex = fxio::Read<std::int32_t>(file, kClass);
    m_vOffset = fxio::Read<__Vector3>(file, kClass);
    m_vDir = fxio::Read<__Vector3>(file, kClass);
    return true;
}

void CR4FXPlugPart::Tick(const __Matrix44& jointWorld)
{
    if (!m_pFXB)
        return;
    // The offset is a point and picks up the joint's translation, the direction does not; both are
    // set before the tick so that it runs with the new placement.
    m_pFXB->SetPosition(Vec3TransformCoord(m_vOffset, jointWorld));
    m_pFXB->SetDirection(Vec3TransformNormal(m_vDir, jointWorld));
    m_pFXB->Tick();
}
