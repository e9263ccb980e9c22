#pragma once
// Effect part of type 2: textured quads that face the camera (fully, or turning about the vertical
// axis only), grow or shrink, spin in their plane, fade, flip through the frame textures, are pulled
// toward the camera by a distance so nearby geometry hides them less, and can stand on the ground.
//
// Data after the part header (little-endian; fields beyond the data version keep their defaults):
// i32 quad count, f32 width, f32 height, u8 texture loop, f32 camera pull distance, [version >= 3: u8
// vertical-axis facing], [>= 4: f32 size speed width and height, f32 size acceleration width and
// height], [>= 5: 16 f32 local matrix, row by row], [>= 6: u8 spare], [>= 7: u8 spare], [>= 8: 13
// skipped bytes], [>= 9: 12 skipped bytes].
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/math/__Matrix44.h"
#include "R4Base/mesh/RenderVertex.h"

#include <vector>

class CR4FXPartBillBoard : public CR4FXPartBase {
public:
    static constexpr int DataVersion = 9;
    static constexpr int MaxQuads = 1024;

    CR4FXPartBillBoard();
    ~CR4FXPartBillBoard() override = default;

    bool Load(File& file) override;
    // Writes the data of the current version and stamps it.
    bool Save(File& file) override;
    bool IsFinished() const override;
    void Init() override;
    bool Tick() override;
    void Render() override;

    // quad count × 4 vertices, the corners back to the unit square.
    void BuildVertices();
    void Duplicate(const CR4FXPartBillBoard& source);
    // A local point turned so that local +Z lies along the owning bundle's direction.
    __Vector3 GetBundleOffset(const __Vector3& local) const;

    int QuadCount() const { return m_iNum; }
    int Frame() const { return m_iTexIdx; }
    std::uint32_t Colour() const { return m_dwCurColor; }
    float CurrentWidth() const { return m_Size.curSize[0]; }
    float CurrentHeight() const { return m_Size.curSize[1]; }
    const __Vector3& Corner(int i) const { return m_vUnit[i & 3]; }
    const __VertexXyzColorT1* Vertices() const { return m_Vertices.data(); }

private:
    std::int32_t m_iNum = 1;
    bool m_bTexLoop = false;
    std::int32_t m_iTexIdx = 0;
    std::uint32_t m_dwCurColor = 0xFFFFFFFF;
    float m_fCameraDist = 0.0f;
    std::vector<__VertexXyzColorT1> m_Vertices;
    bool m_bRotateOnlyY = false;
    FXGrowth m_Size; // width and height
    __Matrix44 m_mtxRot = __Matrix44::Identity();
    std::uint8_t m_bySpare[2] = {0, 0};
    __Vector3 m_vUnit[4];
};
