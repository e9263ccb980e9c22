/*
 * Loads the river strips of a zone, scrolls and bobs their water and draws them. Load refuses a
 * record whose indices could reach past its vertices, then generates those indices, the starting
 * bob of each vertex and the bounds for the visibility test. Tick must run before Render, since it
 * alone marks rivers as visible. Textures are borrowed from the texture manager until Release,
 * which Load also runs first.
 */
#include "R4Base/terrain/CR4River.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include <algorithm>
#include <stdexcept>

namespace {
float g_fBobTimer = 0.0f; // shared by every river of the process, across zones
constexpr float kBobStep = 0.001f;
constexpr float kBobLimit = 0.02f;
// Three quads between two rows of four vertices, two triangles each: 3 * 2 * 3 = 18.
constexpr int kIndicesPerRow = 18;
} // namespace

CR4River::~CR4River() { Release(); }

void CR4River::ResetBobTimer() { g_fBobTimer = 0.0f; }

void CR4River::Release()
{
    for (Record& r : m_Rivers)
        CR4Mng<CR4Texture>::Instance().Delete(&r.texture);
    m_Rivers.clear();
    m_Caustics.Release();
    CR4Base::Release();
}

void CR4River::Load(File& file)
{
    Release();
    std::int32_t count = 0;
    water::Require(file, sizeof count, "CR4River");
    file.Read(&count, sizeof count);
    if (count <= 0)
        return;
    if (count > water::MaxRecords)
        throw std::runtime_error("CR4River: invalid river count");
    m_Rivers.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        Record& r = m_Rivers.emplace_back();
        water::Require(file, 4, "CR4River");
        file.Read(&r.vertexCount, 4);
        if (r.vertexCount <= 0 || r.vertexCount % 4 != 0)
            throw std::runtime_error("CR4River: invalid river mesh vertex count");
        if (r.vertexCount > water::MaxIndexedVertices)
            throw std::runtime_error("CR4River: river mesh vertex count beyond 16-bit indices");
        const auto v = static_cast<std::size_t>(r.vertexCount);
        water::Require(file, std::int64_t(v * sizeof(__VertexWater)) + 4, "CR4River");
        r.vertices.resize(v);
        file.Read(r.vertices.data(), std::int64_t(v * sizeof(__VertexWater)));
        file.Read(&r.indexCount, 4);
        if (r.indexCount % kIndicesPerRow != 0)
            throw std::runtime_error("CR4River: invalid river mesh index count");
        r.texture = water::ReadTexture(file, "CR4River: invalid river mesh texture name length");
        // Only a count of 4 is left to refuse here: a single row has no next row to join.
        if (r.vertexCount < 5)
            throw std::runtime_error("CR4River: insufficient vertex count");
        // Block k joins rows k and k + 1: the blocks must stay inside the rows there are.
        if (r.indexCount < 0 || r.indexCount / kIndicesPerRow > r.vertexCount / 4 - 1)
            throw std::runtime_error("CR4River: river mesh index count beyond its vertices");

        r.indices.resize(static_cast<std::size_t>(r.indexCount));
        // Block 0 is (4, 0, 1), (4, 1, 5), (5, 1, 2), (5, 2, 6), (6, 2, 3), (6, 3, 7); each later
        // block adds 4 to these.
        for (int k = 0; k < r.indexCount / kIndicesPerRow; ++k) {
            const auto b = static_cast<std::uint16_t>(4 * k);
            const std::uint16_t block[kIndicesPerRow] = {
                std::uint16_t(b + 4), b, std::uint16_t(b + 1), std::uint16_t(b + 4), std::uint16_t(b + 1),
                std::uint16_t(b + 5), std::uint16_t(b + 5), std::uint16_t(b + 1), std::uint16_t(b + 2),
                std::uint16_t(b + 5), std::uint16_t(b + 2), std::uint16_t(b + 6), std::uint16_t(b + 6),
                std::uint16_t(b + 2), std::uint16_t(b + 3), std::uint16_t(b + 6), std::uint16_t(b + 3),
                std::uint16_t(b + 7)};
            std::copy(std::begin(block), std::end(block), r.indices.begin() + k * kIndicesPerRow);
        }

        r.bobOffset.resize(v);
        r.bobDirection.resize(v);
        // The start changes by one step a row, so that neighbouring rows bob out of step: the
        // inner vertices begin at 0.002 in row 0 and at 0.004 in row 1.
        float s = 0.0f, step = 0.002f;
        for (std::size_t j = 0; j < v; ++j) {
            r.bobOffset[j] = s;
            // The two inner vertices of a row, 4k + 1 and 4k + 2, start in opposite directions.
            r.bobDirection[j] = j % 2 == 0 ? 1.0f : -1.0f;
            if (j % 4 == 0) {
                s += step;
                if (s > 0.02f)
                    step = -0.002f;
                else if (s < -0.02f)
                    step = 0.002f;
            }
        }

        float minX = r.vertices[0].x, maxX = minX, minZ = r.vertices[0].z, maxZ = minZ;
        for (const __VertexWater& w : r.vertices) {
            minX = std::min(minX, w.x);
            maxX = std::max(maxX, w.x);
            minZ = std::min(minZ, w.z);
            maxZ = std::max(maxZ, w.z);
        }
        r.centre = {(minX + maxX) / 2, r.vertices[0].y, (minZ + maxZ) / 2};
        // Twice the longer side, 60 for a strip of 30 by 10, which covers its ground area from the
        // centre with room to spare.
        r.radius = 2.0f * std::max(maxX - minX, maxZ - minZ);
    }
    m_Caustics.Load();
}

void CR4River::Tick()
{
    const float t = FrameTime * 0.01f;
    for (Record& r : m_Rivers) {
        // A hidden river does not scroll, but the bobbing below runs for it too.
        r.visible = water::Visible(r.centre, r.radius);
        if (!r.visible)
            continue;
        for (__VertexWater& w : r.vertices) {
            w.v1 += t;
            w.v2 += t;
        }
    }
    m_Caustics.Tick(FrameTime);

    g_fBobTimer += FrameTime;
    if (g_fBobTimer <= 0.1f)
        return;
    // Set to 0, not reduced by 0.1: a frame of 0.5 s gives one bobbing step, not five.
    g_fBobTimer = 0.0f;
    for (Record& r : m_Rivers) {
        for (std::size_t j = 0; j < r.vertices.size(); ++j) {
            if (j % 4 != 1 && j % 4 != 2)
                continue;
            // The offset works as a speed: it is added to the height again at each step, so the
            // vertex rises while the offset is positive. The direction makes the offset swing
            // between about -0.02 and 0.02.
            r.bobOffset[j] += r.bobDirection[j] * kBobStep;
            if (r.bobOffset[j] > kBobLimit)
                r.bobDirection[j] = -1.0f;
            else if (r.bobOffset[j] < -kBobLimit)
                r.bobDirection[j] = 1.0f;
            r.vertices[j].y += r.bobOffset[j];
        }
    }
}

void CR4River::Render() const
{
    if (m_Rivers.empty() || !m_Caustics.Current())
        return;
    const water::DrawState state(m_Caustics.Current());
    for (const Record& r : m_Rivers)
        if (r.visible)
            state.Draw(r.texture, r.vertices.data(), r.vertexCount, r.indices.data(), r.indexCount / 3);
}
