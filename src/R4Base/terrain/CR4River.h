#pragma once
// The rivers of an outdoor zone: strips of quads, four vertices to a cross-section row, whose water
// scrolls and whose two inner vertices of each row bob, drawn over the animated caustics.
//
// In the terrain file, after the light-map count: int32 river count (0 or below: none, at most 1024);
// per river int32 vertex count V (a multiple of 4, at least 8), V water vertices, int32 index count I
// (a multiple of 18), int32 texture name length (0..50) and the name. The indices are generated: six
// triangles join each row to the next.
#include "R4Base/base/CR4Base.h"
#include "R4Base/terrain/WaterCommon.h"

#include <vector>

class CR4River : public CR4Base {
public:
    struct Record {
        std::int32_t vertexCount = 0;
        std::int32_t indexCount = 0;
        std::vector<__VertexWater> vertices;
        std::vector<std::uint16_t> indices;
        std::vector<float> bobOffset;
        std::vector<float> bobDirection;
        bool visible = false;
        __Vector3 centre{};
        float radius = 0.0f;
        CR4Texture* texture = nullptr; // from the texture manager
    };

    CR4River() = default;
    ~CR4River() override;

    void Release() override;
    // Reads the river block; throws std::runtime_error with the refusal text for a bad record.
    void Load(File& file);
    // Once a frame: visibility, scrolling, the caustic frame and, every 0.1 s, the bobbing.
    void Tick();
    void Render() const;

    const std::vector<Record>& Rivers() const { return m_Rivers; }
    water::Caustics& Caustics() { return m_Caustics; }
    // The bobbing timer is shared by the whole process; tests start it afresh.
    static void ResetBobTimer();

private:
    std::vector<Record> m_Rivers;
    water::Caustics m_Caustics;
};
