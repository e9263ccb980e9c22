#pragma once
// The ponds of an outdoor zone: grids of water vertices whose surface ripples by a small spring
// simulation stepped 36 times a second, drawn over the animated caustics.
//
// In the terrain file, after the rivers: int32 pond count (0 or below: none, at most 1024); per pond
// int32 vertex count N (0 or below: an empty pond, nothing more follows), int32 row width W, int32
// texture name length (0..50) and the name, N water vertices row after row, float wave height (only
// when the terrain's header version is 2 or more; 0.2 otherwise), int32 triangle count.
#include "R4Base/base/CR4Base.h"
#include "R4Base/terrain/WaterCommon.h"

#include <vector>

class CR4Pond : public CR4Base {
public:
    struct Record {
        CR4Texture* texture = nullptr; // from the texture manager
        bool active = false;
        std::vector<__VertexWater> vertices;
        std::vector<float> speeds;
        float top = 0.0f;
        std::vector<std::uint16_t> indices;
        std::int32_t primitiveCount = 0;
        std::int32_t vertexCount = 0;
        std::int32_t width = 0;
        std::int32_t rows = 0;
        std::array<float, 4> limits{}; // -a, a, b, -b
        __Vector3 centre{};
        float radius = 0.0f;
    };

    // Diagonal neighbours pull sqrt(24.5) times as hard as direct ones.
    static constexpr float DiagonalFactor = 4.9497476f;

    CR4Pond() = default;
    ~CR4Pond() override;

    void Release() override;
    // Reads the pond block; throws std::runtime_error with the refusal text for a bad record.
    void Load(File& file, std::int32_t headerVersion);
    // Once a frame: the caustic frame and the wave steps due at 36 per second.
    void Tick();
    // One step of the spring simulation over every visible pond.
    void WaveStep();
    void Render() const;

    const std::vector<Record>& Ponds() const { return m_Ponds; }
    std::vector<Record>& Ponds() { return m_Ponds; }
    water::Caustics& Caustics() { return m_Caustics; }
    // Wave steps run since the ponds were loaded.
    std::uint32_t WaveSteps() const { return m_dwWaveSteps; }
    // The wave-step accumulators are shared by the whole process; tests start them afresh.
    static void ResetWaveClock();

private:
    std::vector<Record> m_Ponds;
    water::Caustics m_Caustics;
    std::int32_t m_iScratchBytes = 0;
    std::uint32_t m_dwWaveSteps = 0;
    std::vector<float> m_Scratch;
};
