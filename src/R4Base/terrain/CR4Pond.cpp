/*
 * Loads the pond grids of a zone, moves their surface and draws it. Load checks each record as it
 * reads it, then builds the indices, bounds and force limits that WaveStep uses without checking
 * again. Tick turns the frame rate into a number of WaveStep calls. WaveStep decides which ponds
 * are in view and Render draws by that decision, so a pond's visibility is as old as the last wave
 * step. Textures are borrowed from the texture manager and go back in Release, which Load also
 * runs first.
 */
#include "R4Base/terrain/CR4Pond.h"

#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Wave steps are due 36 times a second; the two accumulators are shared by the process, across zones.
float g_fWaveAccumulator = 0.0f;
float g_fWaveRemainder = 0.0f;
} // namespace

CR4Pond::~CR4Pond() { Release(); }

// Release does not touch these two, so without this call a fraction of a step is carried into the
// next zone.
void CR4Pond::ResetWaveClock()
{
    g_fWaveAccumulator = 0.0f;
    g_fWaveRemainder = 0.0f;
}

void CR4Pond::Release()
{
    for (Record& p : m_Ponds)
        CR4Mng<CR4Texture>::Instance().Delete(&p.texture);
    m_Ponds.clear();
    m_Scratch.clear();
    m_Scratch.shrink_to_fit();
    m_iScratchBytes = 0;
    m_dwWaveSteps = 0;
    m_Caustics.Release();
    m_Caustics.SetFrame(0.0f);
    CR4Base::Release();
}

void CR4Pond::Load(File& file, std::int32_t headerVersion)
{
    Release();
    std::int32_t count = 0;
    water::Require(file, sizeof count, "CR4Pond");
    file.Read(&count, sizeof count);
    if (count <= 0)
        return;
    if (count > water::MaxRecords)
        throw std::runtime_error("CR4Pond: invalid pond mesh count");
    m_Ponds.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        // The record enters the list before anything is read into it, so that when a later check
        // throws, Release still finds its texture and gives it back.
        Record& p = m_Ponds.emplace_back();
        water::Require(file, 4, "CR4Pond");
        file.Read(&p.vertexCount, 4);
        if (p.vertexCount <= 0) {
            p.vertexCount = 0;
            continue;
        }
        water::Require(file, 4, "CR4Pond");
        file.Read(&p.width, 4);
        p.texture = water::ReadTexture(file, "CR4Pond: invalid pond mesh texture name length");
        if (p.vertexCount > water::MaxIndexedVertices)
            throw std::runtime_error("CR4Pond: pond mesh vertex count beyond 16-bit indices");
        if (p.width < 2 || p.vertexCount % p.width != 0 || p.vertexCount / p.width < 2)
            throw std::runtime_error("CR4Pond: invalid pond mesh row width");
        const auto count = static_cast<std::size_t>(p.vertexCount);
        const auto w = static_cast<std::size_t>(p.width);
        p.rows = p.vertexCount / p.width;
        water::Require(file, std::int64_t(count * sizeof(__VertexWater)) + (headerVersion >= 2 ? 8 : 4), "CR4Pond");
        p.vertices.resize(count);
        file.Read(p.vertices.data(), std::int64_t(count * sizeof(__VertexWater)));
        float h = 0.2f;
        if (headerVersion >= 2)
            file.Read(&h, sizeof h);
        file.Read(&p.primitiveCount, 4);
        // The triangles drawn are the quads between the rows: more would reach past the last vertex.
        if (p.primitiveCount < 0 || p.primitiveCount > 2 * (p.rows - 1) * (p.width - 1))
            throw std::runtime_error("CR4Pond: pond mesh primitive count beyond its vertices");

        // These lifts set the water moving: between equal heights WaveStep finds no force. With
        // heights of 10 and h = 0.2, vertex 0 ends at 10.4, which becomes the top, and the first
        // vertex of row 1 at 10.2.
        p.vertices[0].y += h;
        p.vertices[w].y += h;
        p.vertices[0].y += h;
        p.top = p.vertices[0].y;
        p.speeds.assign(count, 0.0f);

        // Two triangles per quad, row after row. The quads of the last row would reach a row that does
        // not exist and are never drawn, so their indices stay 0.
        p.indices.assign(6 * count, 0);
        std::size_t at = 0;
        std::uint32_t d = 0, u = p.width;
        for (int r = 0; r < p.rows - 1; ++r) {
            for (int q = 0; q < p.width - 1; ++q, ++d, ++u) {
                for (std::uint32_t i : {d, d + 1, u, u, d + 1, u + 1})
                    p.indices[at++] = static_cast<std::uint16_t>(i);
            }
            // Steps over the last vertex of the row, which starts no quad: with width 3, d goes
            // from 2 to 3 and u from 5 to 6.
            ++d;
            ++u;
        }

        float minX = p.vertices[0].x, minZ = p.vertices[0].z;
        float maxX = p.vertices[w - 1].x, maxZ = p.vertices[static_cast<std::size_t>(p.rows)].z;
        for (std::size_t i = 0; i < static_cast<std::size_t>(p.rows) * (w - 1); ++i) {
            minX = std::min(minX, p.vertices[i].x);
            maxX = std::max(maxX, p.vertices[i].x);
            minZ = std::min(minZ, p.vertices[i].z);
            maxZ = std::max(maxZ, p.vertices[i].z);
        }
        // Vertex 1 was not lifted above, so its height is still the one from the file.
        p.centre = {(minX + maxX) / 2, p.vertices[1].y, (minZ + maxZ) / 2};
        p.radius = std::max(maxX - minX, maxZ - minZ);

        // The limits for a top that is 0 or not finite; otherwise they grow with the height: a top
        // of 10 gives a = 0.4 and b = 1.98.
        float a = 0.04f, b = 0.1979899f;
        if (p.top != 0.0f && std::isfinite(p.top)) {
            a = 0.04f * std::fabs(p.top);
            b = a * DiagonalFactor;
        }
        p.limits = {-a, a, b, -b};
        p.active = true;
        m_iScratchBytes = std::max<std::int32_t>(m_iScratchBytes, p.vertexCount * std::int32_t(sizeof(float)));
    }
    m_Scratch.assign(static_cast<std::size_t>(m_iScratchBytes) / sizeof(float), 0.0f);
    m_Caustics.Load();
}

void CR4Pond::Tick()
{
    if (m_Ponds.empty())
        return;
    m_Caustics.Tick(FrameTime);
    const float f = FramesPerSecond;
    // Written so that NaN returns too. Since r is 36 / f, the bound also keeps one call to about
    // 360 steps.
    if (!(f >= 0.1f))
        return;
    const float r = 30.0f / f * 1.2f;
    if (f >= 30.0f) {
        g_fWaveAccumulator += r;
        if (g_fWaveAccumulator > 1.0f) {
            g_fWaveAccumulator -= 1.0f;
            WaveStep();
        }
        return;
    }
    // Below 30 frames a second several steps can fall due at once: at 20, r is 1.8, so from a
    // remainder of 0 the first frame runs one step and keeps 0.8, and the next reaches 2.6 and
    // runs two.
    const float x = r + g_fWaveRemainder;
    const int steps = static_cast<int>(x);
    g_fWaveRemainder = x - static_cast<float>(steps);
    for (int i = 0; i < steps; ++i)
        WaveStep();
}

void CR4Pond::WaveStep()
{
    ++m_dwWaveSteps;
    for (Record& p : m_Ponds) {
        if (p.vertexCount <= 0 || !water::Visible(p.centre, p.radius)) {
            p.active = false;
            continue;
        }
        p.active = true;
        const int w = p.width, rows = p.rows;
        float* scratch = m_Scratch.data();
        // Forces are summed here first and the heights change only after the whole grid is done,
        // so that the result does not depend on which vertex has already moved.
        std::fill(scratch, scratch + p.vertexCount, 0.0f);
        const float lo = p.limits[0], hi = p.limits[1], dhi = p.limits[2], dlo = p.limits[3];
        static constexpr int kDirect[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};          // row, column
        static constexpr int kDiagonal[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
        // Only inner vertices look around, so that the neighbour's row and column stay inside the
        // grid; the rim still receives its share through scratch[n].
        for (int row = 1; row < rows - 1; ++row) {
            for (int col = 1; col < w - 1; ++col) {
                const int i = row * w + col;
                const float h = p.vertices[static_cast<std::size_t>(i)].y;
                for (const auto& d : kDirect) {
                    const int n = (row + d[0]) * w + col + d[1];
                    const float e = std::clamp(h - p.vertices[static_cast<std::size_t>(n)].y, lo, hi);
                    // What a vertex gives its neighbour it loses itself, so apart from rounding
                    // the forces of a pond add up to zero.
                    scratch[n] += e;
                    scratch[i] -= e;
                }
                for (const auto& d : kDiagonal) {
                    const int n = (row + d[0]) * w + col + d[1];
                    const float e =
                        std::clamp((h - p.vertices[static_cast<std::size_t>(n)].y) * DiagonalFactor, dlo, dhi);
                    scratch[n] += e;
                    scratch[i] -= e;
                }
            }
        }
        for (std::size_t i = 0; i < p.vertices.size(); ++i) {
            p.speeds[i] += scratch[i] * 0.001f;
            p.vertices[i].y += p.speeds[i];
            if (p.vertices[i].y > p.top)
                p.vertices[i].y = p.top;
        }
    }
}

void CR4Pond::Render() const
{
    if (m_Ponds.empty() || !m_Caustics.Current())
        return;
    const water::DrawState state(m_Caustics.Current());
    for (const Record& p : m_Ponds)
        if (p.active && p.vertexCount > 0)
            state.Draw(p.texture, p.vertices.data(), p.vertexCount, p.indices.data(), p.primitiveCount);
}
