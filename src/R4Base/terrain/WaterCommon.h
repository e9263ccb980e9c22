#pragma once
// What rivers and ponds share: their vertex, the visibility test against the current camera, the 32
// animated caustic textures, and the device state both draw with.
#include "R4Base/math/__Vector3.h"
#include "platform/device/DeviceTypes.h"

#include <array>
#include <cstdint>

class CR4Texture;
class File;

// 44 bytes, the same in the terrain file and in memory: position, normal, colour, caustic and water
// texture coordinates.
struct __VertexWater {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u1, v1; // caustic
    float u2, v2; // water
};
static_assert(sizeof(__VertexWater) == 44);

namespace water {

constexpr std::uint32_t Fvf = 0x252; // XYZ | NORMAL | DIFFUSE | TEX2
constexpr int MaxRecords = 1024;
constexpr std::uint32_t MaxTextureName = 50;
constexpr std::int64_t MaxIndexedVertices = 65536; // what 16-bit indices address

// False when the sphere lies beyond far + radius from the eye of the current camera or wholly behind
// one of its six planes (touching from behind counts as behind).
bool Visible(const __Vector3& centre, float radius);

// Reads the name of a water texture (int32 length 0..50, bytes) and takes "misc\river\<name>" from the
// texture manager (null for an empty name or a missing file). Throws `lengthError` for a bad length.
CR4Texture* ReadTexture(File& file, const char* lengthError);
// Throws "<owner>: unexpected end of file" unless `bytes` more can be read.
void Require(File& file, std::int64_t bytes, const char* owner);

// The 32 caustic frames ("misc\river\caustNN.dxt"), from the texture manager.
class Caustics {
public:
    ~Caustics() { Release(); }
    void Load();
    void Release();
    // Advances the frame by 15 per second, wrapping at 32.
    void Tick(float frameTime);
    // The texture of the current frame, null when it is missing.
    CR4Texture* Current() const;
    float Frame() const { return m_fFrame; }
    void SetFrame(float frame) { m_fFrame = frame; }

private:
    std::array<CR4Texture*, 32> m_Textures{};
    float m_fFrame = 0.0f;
};

// Sets the state rivers and ponds draw with (caustic texture in stage 0, the water's texture goes to
// stage 1) and puts back what it changed when it goes.
class DrawState {
public:
    explicit DrawState(CR4Texture* caustic);
    ~DrawState();
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;

    // Draws one indexed triangle list with `texture` in stage 1.
    void Draw(CR4Texture* texture, const __VertexWater* vertices, int vertexCount, const std::uint16_t* indices,
              int triangles) const;

private:
    std::array<std::uint32_t, 12> m_Saved{};
    wf::gfx::Matrix4 m_World{};
};

} // namespace water
