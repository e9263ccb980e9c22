#pragma once
// The base of the four kinds of effect part a bundle holds (particles, billboards, meshes, ground quads):
// the part header of the bundle file, the frame textures, the part's clock and its timeline
//   waiting (3) -> running (2) at the slot's start delay -> stopping (1) at the end of its life or when
//   stopped -> idle (0) once the kind says its fade-out is finished.
// A part shows its fade-in from age 0 to the fade-in time, full strength until fade-in + life, and
// fades out until fade-in + life + fade-out; life 0 means it runs until its bundle stops it.
//
// Part header (after the slot's type and start delay, little-endian): u8 part data version, u8 header
// version (0..4), f32 life (above 10 read as 10), [header version >= 3: two unused int32], u8 part type,
// 3 f32 initial velocity, 3 f32 acceleration, 3 f32 rotation speed, u8 ground flag, 3 f32 start offset,
// i32 texture count, f32 texture frames per second, 260 bytes texture base name (zero-terminated), the
// 20-byte render block, [header version >= 4: 260 reserved bytes].
// Render block, header version >= 2: i32 source blend, i32 destination blend, f32 fade-out, f32 fade-in,
// i32 render flag word. Header version 0 or 1: i32 alpha blending, i32 source blend, i32 destination
// blend, f32 fade-out, f32 fade-in.
// Frame texture i is "<base name><i as four digits>.dxt", taken from the texture manager.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <cstdint>
#include <vector>

class CR4FXBundle;
class CR4Texture;
struct __VertexXyzColorT1;
namespace wf::gfx {
class ITexture;
class RenderDevice;
} // namespace wf::gfx

enum : int {
    FX_PART_TYPE_PARTICLE = 1,
    FX_PART_TYPE_BILLBOARD = 2,
    FX_PART_TYPE_MESH = 3,
    FX_PART_TYPE_BOTTOMBOARD = 4,
};

enum : int {
    FX_PART_STATE_IDLE = 0,
    FX_PART_STATE_STOPPING = 1,
    FX_PART_STATE_RUNNING = 2,
    FX_PART_STATE_WAITING = 3,
};

class CR4FXPartBase : public CR4BaseFileAccess {
public:
    static constexpr int HeaderVersion = 4;
    static constexpr int NameLength = 260;
    static constexpr float MaxLife = 10.0f;
    // The frame-name pattern has four digits.
    static constexpr int MaxTextures = 10000;

    CR4FXPartBase();
    ~CR4FXPartBase() override;
    CR4FXPartBase(const CR4FXPartBase&) = delete;
    CR4FXPartBase& operator=(const CR4FXPartBase&) = delete;

    // Reads the header and takes the frame textures. A short header or a texture count beyond the
    // frame-name pattern refuses the file (std::runtime_error).
    bool Load(File& file) override;
    // Writes the header in the layout of the current header version and stamps that version.
    bool Save(File& file) override;

    // True in the base: parts without a fade of their own are finished once stopped.
    virtual bool IsFinished() const { return true; }
    // The height parts lying on the ground are placed at: 0.01 in the base.
    virtual float GetGroundHeight(float x, float z) const;
    // Age 0, velocity and position back to the header's; the state stays.
    virtual void Init();
    virtual void Start();
    // Stopping, with the age moved to the start of the fade-out.
    virtual void Stop();
    // The timeline step; false while idle or waiting and when the part has just become idle.
    virtual bool Tick();
    virtual void Render() {}

    // Copies the header values of a template part and takes its frame textures once more.
    void Duplicate(const CR4FXPartBase& source);

    CR4FXBundle* Owner() const { return m_pRefBundle; }
    void SetOwner(CR4FXBundle* bundle) { m_pRefBundle = bundle; }
    int PartType() const { return m_iType; }
    int State() const { return m_dwState; }
    void SetState(int state) { m_dwState = state; }
    float Age() const { return m_fCurrLife; }
    void SetAge(float age) { m_fCurrLife = age; }
    float Life() const { return m_fLife; }
    float FadeIn() const { return m_fFadeIn; }
    float FadeOut() const { return m_fFadeOut; }
    int Version() const { return m_iVersion; }
    int BaseVersion() const { return m_iBaseVersion; }
    int NumTextures() const { return m_iNumTex; }
    float TextureFPS() const { return m_fTexFPS; }
    // Frame i's texture (null when missing or out of range).
    CR4Texture* Texture(int frame) const;
    const char* TextureName() const { return m_szTexName; }
    std::uint32_t RenderFlags() const { return m_dwRenderFlag; }
    std::uint32_t SrcBlend() const { return m_dwSrcBlend; }
    std::uint32_t DestBlend() const { return m_dwDestBlend; }
    bool AlphaBlend() const { return m_bAlpha != 0; }
    std::uint32_t ZTest() const { return m_dwZEnable; }
    std::uint32_t ZWrite() const { return m_dwZWrite; }
    std::uint32_t Lighting() const { return m_dwLight; }
    std::uint32_t CullMode() const { return m_dwCullMode; }
    bool OnGround() const { return m_bOnGround; }
    const __Vector3& CurrentPosition() const { return m_vCurrPos; }
    const __Vector3& CurrentVelocity() const { return m_vCurrVelocity; }
    const __Vector3& StartOffset() const { return m_vPos; }
    const __Vector3& RotationSpeed() const { return m_vRotVelocity; }

protected:
    // The part data version a new part of the kind saves with.
    void SetKind(int type, int version)
    {
        m_iType = type;
        m_iVersion = version;
    }
    // Sets the five render switches from a render flag word.
    void ApplyRenderFlags(std::uint32_t flags);
    // The render flag word the five switches give (the header's own rule).
    std::uint32_t BuildRenderFlags() const;
    // Drawing without the alpha queue: the device's alpha-blend, z-write, z-test, cull and lighting
    // states are read and set to the part's where they differ (the blend factors with the alpha-blend
    // switch); Restore sets back what was changed, the blend factors excepted.
    struct DirectStates {
        std::uint32_t alphaBlend, zWrite, zTest, cull, lighting;
    };
    DirectStates ApplyDirectStates(wf::gfx::RenderDevice& device) const;
    static void RestoreDirectStates(wf::gfx::RenderDevice& device, const DirectStates& saved);
    // Texture stage 0: colour and alpha are the texture modulated by the vertex colour.
    static void SetModulateStage(wf::gfx::RenderDevice& device);
    // Draws fans of verticesPerFan consecutive vertices at once with one texture, under the part's states.
    void DrawFansDirect(wf::gfx::ITexture* texture, const __VertexXyzColorT1* vertices, int fans,
                        int verticesPerFan) const;
    // The texture frame of the age: trunc(age × frames per second), wrapped by the texture count with loop.
    int AnimationFrame(bool loop) const;
    // The age has passed fade-in + life + fade-out (the finish of the kinds that fade as a whole).
    bool FadeOutOver() const { return m_fCurrLife >= m_fFadeIn + m_fLife + m_fFadeOut; }
    // Queues a draw of the part's vertices with its blend factors and render flag word.
    bool QueueAlpha(float sortKey, wf::gfx::ITexture* texture, int primitiveType, int primitives,
                    const __VertexXyzColorT1* vertices, int vertexCount) const;
    // White with the alpha of the fade: rising over the fade-in, full, and falling over the fade-out
    // while stopping.
    std::uint32_t FadeColour() const;
    void TakeTextures();
    void GiveTexturesBack();

    std::int32_t m_iVersion = 0;
    std::int32_t m_iBaseVersion = HeaderVersion;
    CR4FXBundle* m_pRefBundle = nullptr;
    std::int32_t m_iType = 0;
    float m_fLife = 0.0f;
    __Vector3 m_vVelocity{0, 0, 0};
    __Vector3 m_vAcceleration{0, 0, 0};
    __Vector3 m_vRotVelocity{0, 0, 0};
    float m_fCurrLife = 0.0f;
    __Vector3 m_vCurrVelocity{0, 0, 0};
    __Vector3 m_vCurrPos{0, 0, 0};
    std::int32_t m_dwState = FX_PART_STATE_WAITING;
    __Vector3 m_vPos{0, 0, 0};
    bool m_bOnGround = false;
    char m_szTexName[NameLength] = {};
    std::vector<CR4Texture*> m_RefTex;
    std::int32_t m_iNumTex = 0;
    float m_fTexFPS = 30.0f;
    float m_fFadeOut = 0.0f;
    float m_fFadeIn = 0.0f;
    std::uint32_t m_dwRenderFlag = 199;
    std::uint32_t m_dwSrcBlend = 2;
    std::uint32_t m_dwDestBlend = 2;
    std::int32_t m_bAlpha = 1;
    std::uint32_t m_dwZEnable = 1;
    std::uint32_t m_dwZWrite = 1;
    std::uint32_t m_dwLight = 0;
    std::uint32_t m_dwCullMode = 1;
};
