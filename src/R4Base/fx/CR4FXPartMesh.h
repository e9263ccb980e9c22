#pragma once
// Effect part of type 3: an animated effect mesh object placed by the effect, turned along the bundle's
// direction, spun, scaled over time, moved, faded, with texture coordinates that can scroll. The part
// holds its own working copy of the object (colours, scrolling, frames and level of detail are its own)
// and keeps the shared template from CR4Mng<CR4FXShape> for as long as it lives.
//
// Data after the part header (little-endian): 260-byte object file name (zero-terminated), i8 texture
// scroll flag, f32 scroll speed u, f32 scroll speed v, 3 f32 start scale speed, [version >= 2: u8
// texture loop of the object's parts], [>= 3: 3 f32 scale acceleration], [>= 4: f32 animation speed],
// [>= 5: 3 f32 base scale], [>= 6, 7, 8: u8 spare each], [>= 9: 260 skipped bytes].
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/math/__Matrix44.h"

#include <memory>

class CR4FXShape;

class CR4FXPartMesh : public CR4FXPartBase {
public:
    static constexpr int DataVersion = 9;

    CR4FXPartMesh();
    ~CR4FXPartMesh() override;

    bool Load(File& file) override;
    // Writes the data of the current version and stamps it.
    bool Save(File& file) override;
    bool IsFinished() const override;
    void Init() override;
    // White vertices and the part's blend values on every part of the object, then running.
    void Start() override;
    bool Tick() override;
    void Render() override;

    void Duplicate(const CR4FXPartMesh& source);

    CR4FXShape* Shape() const { return m_pShape.get(); }
    std::uint32_t Colour() const { return m_dwCurColor; }
    const __Vector3& BaseScale() const { return m_vScale0; }

private:
    void TakeTemplate(const std::string& fileName);
    // The object's parts' frame rate and loop flag from this part.
    void SetPartTiming();
    // Writes the colour into the vertices of each object part's current level of detail.
    void PaintVertices(std::uint32_t colour);

    std::unique_ptr<CR4FXShape> m_pShape;
    CR4FXShape* m_pRefShape = nullptr;
    std::uint32_t m_dwCurColor = 0xFFFFFFFF;
    std::int8_t m_cTexScroll = 0;
    float m_fScrollU = 0.0f, m_fScrollV = 0.0f;
    __Vector3 m_vScale0{1, 1, 1};
    __Vector3 m_vScaleVel0{0, 0, 0};
    __Vector3 m_vCurScaleVel{0, 0, 0};
    __Vector3 m_vScaleAccel{0, 0, 0};
    __Vector3 m_vRefDir{0, 0, 1};
    bool m_bTexLoop = false;
    float m_fMeshFPS = 30.0f;
    std::uint8_t m_bySpare[3] = {0, 0, 0};
};
