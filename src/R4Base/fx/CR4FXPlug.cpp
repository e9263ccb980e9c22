/*
 * Reads a list of joint-bound effect entries and drives them. Load builds the entries one after
 * another, Tick places and ticks those whose joint has a matrix, and Render draws the bundles.
 * Render does not look at the joint, so an entry that Tick passed over is still drawn.
 */
#include "R4Base/fx/CR4FXPlug.h"

#include "R4Base/fx/CR4FXBundle.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/math/R4Math.h"

#include <fmt/format.h>

namespace {
constexpr const char* kClass = "CR4FXPlug";
// The smallest entry: an empty name record, no bundle name, joint, offset and direction.
constexpr std::int64_t kMinEntry = 4 + 4 + 4 + 12 + 12;
} // namespace

CR4FXPlug::CR4FXPlug() { m_dwType |= OBJ_FX_PLUG; }

CR4FXPlug::~CR4FXPlug() = default;

void CR4FXPlug::Release()
{
    m_Parts.clear();
    CR4BaseFileAccess::Release();
}

CR4FXPlugPart* CR4FXPlug::Entry(int i) const
{
    if (i < 0 || i >= EntryCount())
        return nullptr;
    return m_Parts[static_cast<std::size_t>(i)].get();
}

bool CR4FXPlug::Load(File& file)
{
    if (!CR4BaseFileAccess::Load(file))
        return false;
    m_Parts.clear();
    const auto count = fxio::Read<std::int32_t>(file, kClass);
    if (count > MaxEntries)
        loadcheck::Refuse(file, kClass, fmt::format("entry count {} too large", count));
    // The least entry is 36 bytes, so 100 entries need 3600 bytes; the check comes before the loop
    // allocates any of them.
    loadcheck::CheckFits(file, count, kMinEntry, kClass);
    for (int i = 0; i < count; ++i) {
        auto part = std::make_unique<CR4FXPlugPart>();
        if (!part->Load(file))
            return false; // an entry whose name record broke off: the rest cannot be found
        m_Parts.push_back(std::move(part));
    }
    return true;
}

void CR4FXPlug::Tick(const __Matrix44* jointMatrices, int jointCount, const __Matrix44& world)
{
    for (const auto& part : m_Parts) {
        const int j = part->Joint();
        // With 20 joints the usable indices are 0 to 19; the -1 of an entry without a joint is
        // passed over too.
        if (!part->Bundle() || !jointMatrices || j < 0 || j >= jointCount)
            continue;
        __Matrix44 m;
        MatrixMultiply(&jointMatrices[j], &m, &world);
        part->Tick(m);
    }
}

void CR4FXPlug::Render()
{
    for (const auto& part : m_Parts)
        if (CR4FXBundle* bundle = part->Bundle())
            bundle->Render();
}
