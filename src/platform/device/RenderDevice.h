// The render device every drawing class of the engine talks to.
//
// Contract
// - Coordinates follow the engine's conventions: row vectors (v' = v * World * View * Projection),
//   left-handed, clip-space depth 0..1. Pre-transformed (XYZRHW) vertices are window pixels with integer
//   coordinates at pixel centres: a quad from (x - 0.5, y - 0.5) to (x + w - 0.5, y + h - 0.5) covers
//   exactly the pixels x..x+w-1, y..y+h-1. Front faces are clockwise as
//   seen on screen; CullMode CCW removes counter-clockwise faces. Implementations translate these; engine
//   code never compensates for a particular back end.
// - Frame: [Clear] BeginScene, any number of state changes and draws, EndScene, Present. Clear may be called
//   inside or outside a scene. A draw outside BeginScene/EndScene, a second BeginScene, or EndScene without
//   BeginScene is refused with InvalidCall and draws nothing.
// - State setters only store: nothing is sent to the hardware until a draw needs it, so setting a state to
//   its current value costs nothing. Getters return what was set last. Consecutive draws may reach the
//   hardware as one command (a back end decides which: those with nothing set to a new value between them,
//   or that differ only in what it can hand to each draw of a command); the picture is that of the draws
//   in their order.
// - State save: CaptureState() copies every settable state (render, stage, sampler states, transforms,
//   lights and their enables, material, viewport, vertex format, bound textures and buffers). ApplyState()
//   puts all of it back; bindings of textures or buffers destroyed since the capture become null.
// - Resources (textures, buffers) are owned by whoever created them and are best destroyed before the
//   device. Destroying a resource unbinds it from the device. One that outlives its device is left inert
//   when the device ends: its Owner() becomes null, it keeps its memory copy (locks still work on it) and
//   it may be destroyed at any time, but it never reaches a device again and must not be drawn with. A locked resource must not be drawn with; such a draw
//   is refused with InvalidCall.
// - Draw calls check their input: unknown primitive types, vertex formats without a position, strides
//   shorter than the vertex format, indices or vertex ranges outside the data given, and missing streams are
//   refused with InvalidCall. A primitive count of 0 draws nothing and succeeds. Index buffers are summed up
//   when they are unlocked, so a draw from them checks its index range without reading every index.
// - Buffers hand their contents to the hardware when they are unlocked; a draw from a buffer sends no
//   vertices. Draws from memory (the UP calls) copy their data at the call.
// - Preparing: between BeginPrepare and EndPrepare, draws are checked as usual but nothing reaches the
//   target, and Clear and Present do nothing; the device makes ready what the draws need (the programs of
//   their states compiled, their buffers and textures uploaded). A scene draws itself once this way while it
//   loads, behind the loading screen, so its first real frame does not pay for it.
// - Present may report DeviceLost; the caller then waits for TestCooperativeLevel() to give DeviceNotReset
//   (or Ok) and calls Reset(). Reset keeps textures and buffers (they hold system-memory copies) and puts
//   the device state back to DeviceState::Initial().
#pragma once

#include "platform/device/DeviceState.h"
#include "platform/device/IBuffer.h"
#include "platform/device/ITexture.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace wf::gfx {

struct PresentParams {
    uint32_t width = 0;
    uint32_t height = 0;
    bool windowed = true;
    bool vsync = false;
    Format backBufferFormat = Format::X8R8G8B8;
    Format depthStencilFormat = Format::D24S8;
};

class MemoryBuffer;

// One draw as the back ends receive it, after validation: vertices of the draw's range and indices relative
// to `vertices` (null for a non-indexed draw). A draw from device buffers also says where in them it reads,
// so a back end that keeps buffers on the hardware draws from there.
struct DrawBatch {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primCount = 0;
    FvfLayout layout;
    uint32_t fvf = 0;
    const uint8_t* vertices = nullptr; // first vertex the draw may reference
    uint32_t vertexCount = 0;          // vertices available from `vertices`
    uint32_t stride = 0;
    const uint16_t* indices = nullptr; // relative to `vertices`; count = VertexCountFor(type, primCount)
    uint32_t indexCount = 0;
    // Draws from buffers: `vertices` is vertexBuffer's data + streamOffset + baseVertex * stride, and
    // `indices` is indexBuffer's data + startIndex. Null for draws from memory.
    const MemoryBuffer* vertexBuffer = nullptr;
    const MemoryBuffer* indexBuffer = nullptr;
    uint32_t streamOffset = 0; // bytes
    int32_t baseVertex = 0;    // non-indexed draws: the first vertex
    uint32_t startIndex = 0;
    uint32_t minIndex = 0;     // indexed draws: the lowest index the draw may use
};

// What changed since a back end last looked (RenderDevice::TakeChanges), so it re-sends only that.
namespace StateChange {
enum : uint32_t {
    World = 1u << 0,
    View = 1u << 1,
    Projection = 1u << 2,
    TextureTransforms = 1u << 3,
    Viewport = 1u << 4,
    Lights = 1u << 5,
    Material = 1u << 6,
    RenderStates = 1u << 7,
    StageStates = 1u << 8,
    Samplers = 1u << 9,
    Textures = 1u << 10, // bindings, or the contents of a texture
    Stream = 1u << 11,
    Fvf = 1u << 12,
    All = ~0u,
};
}

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // --- states (stored; applied at the next draw) ---
    void SetRenderState(RenderState s, uint32_t value);
    uint32_t GetRenderState(RenderState s) const { return state_.Get(s); }
    void SetRenderStateF(RenderState s, float value) { SetRenderState(s, FloatBits(value)); }
    void SetTextureStageState(uint32_t stage, TextureStageState s, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState s) const;
    void SetSamplerState(uint32_t sampler, SamplerState s, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, SamplerState s) const;
    void SetTransform(TransformType t, const Matrix4& m);
    const Matrix4& GetTransform(TransformType t) const { return state_.Get(t); }
    void SetViewport(const Viewport& vp);
    const Viewport& GetViewport() const { return state_.viewport; }
    void SetLight(uint32_t index, const Light& light);
    Light GetLight(uint32_t index) const;
    void LightEnable(uint32_t index, bool on);
    bool GetLightEnable(uint32_t index) const;
    void SetMaterial(const Material& m) {
        if (state_.material == m)
            return;
        state_.material = m;
        changes_ |= StateChange::Material;
    }
    const Material& GetMaterial() const { return state_.material; }
    void SetFVF(uint32_t fvf) {
        if (state_.fvf == fvf)
            return;
        state_.fvf = fvf;
        changes_ |= StateChange::Fvf;
    }
    uint32_t GetFVF() const { return state_.fvf; }
    void SetTexture(uint32_t stage, ITexture* texture);
    ITexture* GetTexture(uint32_t stage) const;
    void SetStreamSource(IBuffer* vertexBuffer, uint32_t offsetBytes, uint32_t stride);
    void SetIndices(IBuffer* indexBuffer);

    DeviceState CaptureState() const { return state_; }
    void ApplyState(const DeviceState& saved);
    const DeviceState& State() const { return state_; }

    // --- resources ---
    // levels 0 means a full chain down to 1x1. Null when the size, format or level count is refused.
    std::unique_ptr<ITexture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, Format format,
                                            DeviceResult* result = nullptr);
    std::unique_ptr<IBuffer> CreateVertexBuffer(uint32_t bytes);
    std::unique_ptr<IBuffer> CreateIndexBuffer(uint32_t bytes);
    virtual bool IsTextureFormatSupported(Format f) const = 0;
    virtual DeviceCaps GetCaps() const = 0;

    // --- frame ---
    DeviceResult BeginScene();
    DeviceResult EndScene();
    bool InScene() const { return inScene_; }
    // rect null: the whole viewport-independent target.
    virtual DeviceResult Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil,
                               const Rect* rect = nullptr) = 0;
    virtual DeviceResult Present() = 0;
    virtual DeviceResult TestCooperativeLevel() = 0;
    DeviceResult Reset(const PresentParams& params);
    void BeginPrepare();
    void EndPrepare();
    bool Preparing() const { return preparing_; }
    virtual uint32_t BackBufferWidth() const = 0;
    virtual uint32_t BackBufferHeight() const = 0;
    // Top-down A8R8G8B8 copy of the back buffer (width x height values); false when it cannot be read.
    virtual bool ReadBackBuffer(std::vector<uint32_t>& argb) = 0;

    // --- draws ---
    DeviceResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primCount);
    DeviceResult DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                      uint32_t numVertices, uint32_t startIndex, uint32_t primCount);
    DeviceResult DrawPrimitiveUP(PrimitiveType type, uint32_t primCount, const void* vertices, uint32_t stride);
    DeviceResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                        uint32_t primCount, const uint16_t* indices, const void* vertices,
                                        uint32_t stride);

    // Draws accepted so far (refused ones and those of primitive count 0 are not counted).
    uint64_t DrawCount() const { return drawCount_; }

    // Called by resources when they are destroyed.
    void ForgetResource(const void* resource);
    // What the textures and buffers of this device hold to reach it: the device until it ends, then null.
    const std::shared_ptr<RenderDevice*>& Link() const { return link_; }
    // Called by resources whose contents changed outside a state call (a texture unlocked).
    void MarkChanged(uint32_t changes) { changes_ |= changes; }

protected:
    // Leaves the textures and buffers still alive without their device (see the contract above). A back
    // end calls it first in its destructor, while what it holds for them can still be given back; the
    // base destructor calls it for the others.
    void EndResources();
    virtual std::unique_ptr<ITexture> MakeTexture(uint32_t width, uint32_t height, uint32_t levels, Format format) = 0;
    // Every buffer of a device is a MemoryBuffer (the draw checks rely on its index summary).
    virtual std::unique_ptr<MemoryBuffer> MakeBuffer(BufferKind kind, uint32_t bytes);
    virtual DeviceResult DoReset(const PresentParams& params) = 0;
    // A validated draw; the current state is State().
    virtual void SubmitDraw(const DrawBatch& batch) = 0;
    // A call broke the contract above; the call itself has already been refused.
    virtual void OnMisuse(const std::string& what) {}
    // A texture or buffer of this device is being destroyed (it is still whole).
    virtual void OnResourceDestroyed(const void* resource) {}
    virtual void OnBeginPrepare() {}
    virtual void OnEndPrepare() {}
    // The StateChange bits set since the last call.
    uint32_t TakeChanges() {
        const uint32_t c = changes_;
        changes_ = 0;
        return c;
    }

    DeviceState state_;

private:
    void Submit(const DrawBatch& batch) {
        ++drawCount_;
        SubmitDraw(batch);
    }
    DeviceResult Refuse(const std::string& what);
    DeviceResult CheckDrawState(PrimitiveType type, uint32_t stride, FvfLayout& layout);
    bool CheckStageLocks();
    void Track(const void* resource) { live_.insert(resource); }

    bool inScene_ = false;
    bool preparing_ = false;
    uint32_t changes_ = StateChange::All;
    uint32_t layoutFvf_ = 0; // the vertex format `layout_` decodes
    FvfLayout layout_;
    std::unordered_set<const void*> live_;
    uint64_t drawCount_ = 0;
    std::shared_ptr<RenderDevice*> link_ = std::make_shared<RenderDevice*>(this);
};

} // namespace wf::gfx
