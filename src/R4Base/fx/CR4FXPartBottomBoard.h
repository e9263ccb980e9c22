#pragma once
// Effect part of type 4: a textured square lying on the ground under the effect, cut into eight
// triangles around its centre so that its ten points each take the ground height where they lie. It
// grows or shrinks (never below size 0), spins about the vertical axis, fades and flips through the
// frame textures. Ground heights are asked only for points that moved.
//
// Data after the part header (little-endian): f32 size x, f32 size z, f32 size speed x, f32 size speed
// z, u8 texture loop, [version >= 1: f32 ground offset], [>= 2: u8 spare], [>= 3: u8 spare].
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/mesh/RenderVertex.h"

class CR4FXPartBottomBoard : public CR4FXPartBase {
public:
    static constexpr int DataVersion = 3;
    static constexpr int NumPoints = 10;

    CR4FXPartBottomBoard();
    ~CR4FXPartBottomBoard() override = default;

    bool Load(File& file) override;
    // Writes the data of the current version and stamps it.
    bool Save(File& file) override;
    bool IsFinished() const override;
    void Init() override;
    bool Tick() override;
    void Render() override;

    // The unit fan and the vertices' texture coordinates, colour and ground height.
    void BuildVertices();
    void Duplicate(const CR4FXPartBottomBoard& source);

    int Frame() const { return m_iTexIdx; }
    std::uint32_t Colour() const { return m_dwCurColor; }
    float CurrentSizeX() const { return m_Size.curSize[0]; }
    float CurrentSizeZ() const { return m_Size.curSize[1]; }
    const __VertexXyzColorT1* Vertices() const { return m_Vertices; }

private:
    bool m_bTexLoop = false;
    std::int32_t m_iTexIdx = 0;
    std::uint32_t m_dwCurColor = 0xFFFFFFFF;
    __VertexXyzColorT1 m_Vertices[NumPoints];
    FXGrowth m_Size; // x and z
    float m_fGroundOffset = 0.0f;
    std::uint8_t m_bySpare[2] = {0, 0};
    __Vector3 m_vUnit[NumPoints];
};
