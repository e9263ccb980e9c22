/*
 * Keeps the fixed-function device state in one DeviceState and turns draw calls into checked
 * DrawBatch records for a back end. Setters store a value and raise a StateChange bit only when it
 * differs, so TakeChanges tells the back end what to send again. A draw passes CheckDrawState
 * first, then its own null, lock and range checks, and only then reaches SubmitDraw through
 * Submit. Created textures and buffers are tracked by address in a live set, which lets ApplyState
 * and ForgetResource drop bindings to destroyed ones. Scene and prepare flags guard the order of
 * calls.
 */
#include "platform/device/RenderDevice.h"

#include "platform/device/MemoryBuffer.h"
#include "platform/device/MemoryTexture.h"

#include <algorithm>

namespace wf::gfx {

RenderDevice::RenderDevice() : state_(DeviceState::Initial()) {}

RenderDevice::~RenderDevice() { EndResources(); }

// May run twice, once from a back end's destructor and again from the base destructor; the second
// run finds everything already cleared and changes nothing. The link is a shared pointer to a
// device pointer, so resources that outlive the device still hold valid memory and read null from
// it.
void RenderDevice::EndResources() {
    *link_ = nullptr;
    live_.clear();
    for (auto& st : state_.stages)
        st.texture = nullptr;
    state_.stream = nullptr;
    state_.indices = nullptr;
}

void RenderDevice::SetRenderState(RenderState s, uint32_t value) {
    const auto i = static_cast<uint32_t>(s);
    // The comparison keeps redundant sets from raising a change bit, and the range test comes
    // first so that an unknown state is ignored instead of indexing past the array.
    if (i < kRenderStateCount && state_.renderStates[i] != value) {
        state_.renderStates[i] = value;
        changes_ |= StateChange::RenderStates;
    }
}

void RenderDevice::SetTextureStageState(uint32_t stage, TextureStageState s, uint32_t value) {
    const auto i = static_cast<uint32_t>(s);
    if (stage < kMaxTextureStages && i < kTextureStageStateCount && state_.stages[stage].states[i] != value) {
        state_.stages[stage].states[i] = value;
        changes_ |= StateChange::StageStates;
    }
}

// An index out of range reads as 0, which a caller can't tell from a state really set to 0.
uint32_t RenderDevice::GetTextureStageState(uint32_t stage, TextureStageState s) const {
    const auto i = static_cast<uint32_t>(s);
    return stage < kMaxTextureStages && i < kTextureStageStateCount ? state_.stages[stage].states[i] : 0;
}

void RenderDevice::SetSamplerState(uint32_t sampler, SamplerState s, uint32_t value) {
    const auto i = static_cast<uint32_t>(s);
    if (sampler < kMaxTextureStages && i < kSamplerStateCount && state_.stages[sampler].samplers[i] != value) {
        state_.stages[sampler].samplers[i] = value;
        changes_ |= StateChange::Samplers;
    }
}

uint32_t RenderDevice::GetSamplerState(uint32_t sampler, SamplerState s) const {
    const auto i = static_cast<uint32_t>(s);
    return sampler < kMaxTextureStages && i < kSamplerStateCount ? state_.stages[sampler].samplers[i] : 0;
}

void RenderDevice::SetTransform(TransformType t, const Matrix4& m) {
    const auto i = static_cast<uint32_t>(t);
    if (i >= kTransformCount || state_.transforms[i] == m)
        return;
    state_.transforms[i] = m;
    // World, view and projection have a bit each, while the remaining transforms share one, so
    // changing a single texture matrix marks the whole group.
    changes_ |= t == TransformType::World        ? StateChange::World
                : t == TransformType::View       ? StateChange::View
                : t == TransformType::Projection ? StateChange::Projection
                                                 : StateChange::TextureTransforms;
}

void RenderDevice::SetViewport(const Viewport& vp) {
    if (state_.viewport == vp)
        return;
    state_.viewport = vp;
    changes_ |= StateChange::Viewport;
}

void RenderDevice::SetLight(uint32_t index, const Light& light) {
    if (index < kMaxLights && !(state_.lights[index] == light)) {
        state_.lights[index] = light;
        changes_ |= StateChange::Lights;
    }
}

// Returns a copy, because an index out of range has no stored light to refer to and yields a
// default one.
Light RenderDevice::GetLight(uint32_t index) const {
    return index < kMaxLights ? state_.lights[index] : Light{};
}

void RenderDevice::LightEnable(uint32_t index, bool on) {
    if (index < kMaxLights && state_.lightEnabled[index] != on) {
        state_.lightEnabled[index] = on;
        changes_ |= StateChange::Lights;
    }
}

bool RenderDevice::GetLightEnable(uint32_t index) const {
    return index < kMaxLights && state_.lightEnabled[index];
}

// The binding is a plain pointer without ownership; it stays valid because ForgetResource clears
// it when the texture is destroyed.
void RenderDevice::SetTexture(uint32_t stage, ITexture* texture) {
    if (stage < kMaxTextureStages && state_.stages[stage].texture != texture) {
        state_.stages[stage].texture = texture;
        changes_ |= StateChange::Textures;
    }
}

ITexture* RenderDevice::GetTexture(uint32_t stage) const {
    return stage < kMaxTextureStages ? state_.stages[stage].texture : nullptr;
}

void RenderDevice::SetStreamSource(IBuffer* vertexBuffer, uint32_t offsetBytes, uint32_t stride) {
    // All three values must match to skip the update: the same buffer at another offset or stride
    // is a different vertex source.
    if (state_.stream == vertexBuffer && state_.streamOffset == offsetBytes && state_.streamStride == stride)
        return;
    state_.stream = vertexBuffer;
    state_.streamOffset = offsetBytes;
    state_.streamStride = stride;
    changes_ |= StateChange::Stream;
}

void RenderDevice::SetIndices(IBuffer* indexBuffer) {
    if (state_.indices == indexBuffer)
        return;
    state_.indices = indexBuffer;
    // Shares the Stream bit with SetStreamSource, so a back end looks at both buffers again when
    // either changes.
    changes_ |= StateChange::Stream;
}

void RenderDevice::ApplyState(const DeviceState& saved) {
    state_ = saved;
    // The whole state was overwritten without comparing values, so everything counts as changed,
    // even what happens to be equal.
    changes_ = StateChange::All;
    // A capture may hold pointers to resources destroyed since then. They are only looked up by
    // address in the live set, never dereferenced, and become null when not found.
    for (auto& st : state_.stages)
        if (st.texture && !live_.count(st.texture))
            st.texture = nullptr;
    if (state_.stream && !live_.count(state_.stream))
        state_.stream = nullptr;
    if (state_.indices && !live_.count(state_.indices))
        state_.indices = nullptr;
}

void RenderDevice::ForgetResource(const void* resource) {
    // The back end is told first, while the resource is still whole and bound, so it can release
    // what it keeps for it before the bindings go.
    OnResourceDestroyed(resource);
    changes_ |= StateChange::Textures | StateChange::Stream;
    live_.erase(resource);
    for (auto& st : state_.stages)
        if (st.texture == resource)
            st.texture = nullptr;
    if (state_.stream == resource)
        state_.stream = nullptr;
    if (state_.indices == resource)
        state_.indices = nullptr;
}

std::unique_ptr<ITexture> RenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                      Format format, DeviceResult* result) {
    // Reports the reason if the caller asked for one and gives the null that CreateTexture
    // returns.
    auto fail = [result](DeviceResult r) {
        if (result)
            *result = r;
        return nullptr;
    };
    const DeviceCaps caps = GetCaps();
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight ||
        !IsTextureFormat(format) || !IsTextureFormatSupported(format))
        return fail(DeviceResult::InvalidCall);
    // Asking for 0 levels, or for more than the size allows, gives the full chain: a 256x64
    // texture halves down to 1x1 in 9 levels, so a request for 12 becomes 9. Without mipmap
    // support the count then drops to 1 whatever was asked.
    const uint32_t full = MemoryTexture::FullChainLevels(width, height);
    if (levels == 0 || levels > full)
        levels = full;
    if (!caps.mipmaps)
        levels = 1;
    auto tex = MakeTexture(width, height, levels, format);
    if (!tex)
        return fail(DeviceResult::OutOfVideoMemory);
    // Must happen before the texture is handed out, since ApplyState unbinds anything it doesn't
    // find in the live set.
    Track(tex.get());
    if (result)
        *result = DeviceResult::Ok;
    return tex;
}

std::unique_ptr<MemoryBuffer> RenderDevice::MakeBuffer(BufferKind kind, uint32_t bytes) {
    return std::make_unique<MemoryBuffer>(this, kind, bytes);
}

std::unique_ptr<IBuffer> RenderDevice::CreateVertexBuffer(uint32_t bytes) {
    if (bytes == 0)
        return nullptr;
    auto b = MakeBuffer(BufferKind::Vertex, bytes);
    if (b)
        Track(b.get());
    return b;
}

std::unique_ptr<IBuffer> RenderDevice::CreateIndexBuffer(uint32_t bytes) {
    // An index takes 16 bits, so fewer than 2 bytes can't hold even one.
    if (bytes < 2)
        return nullptr;
    auto b = MakeBuffer(BufferKind::Index16, bytes);
    if (b)
        Track(b.get());
    return b;
}

DeviceResult RenderDevice::BeginScene() {
    if (inScene_)
        return Refuse("BeginScene inside a scene");
    inScene_ = true;
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::EndScene() {
    if (!inScene_)
        return Refuse("EndScene without BeginScene");
    inScene_ = false;
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::Reset(const PresentParams& params) {
    if (inScene_)
        return Refuse("Reset inside a scene");
    // The back end resets first. If it fails, the stored state and change bits stay as they were
    // and the caller can try again. On success the back buffer size is read afterwards, so the
    // viewport covers the size the back end now reports.
    const DeviceResult r = DoReset(params);
    if (r == DeviceResult::Ok) {
        changes_ = StateChange::All;
        state_ = DeviceState::Initial();
        state_.viewport = Viewport{0, 0, BackBufferWidth(), BackBufferHeight(), 0.0f, 1.0f};
    }
    return r;
}

// Pairs don't nest: a second begin is ignored and the first EndPrepare ends preparing. The flag is
// set before the hook runs, so the back end already sees Preparing() as true there.
void RenderDevice::BeginPrepare() {
    if (preparing_)
        return;
    preparing_ = true;
    OnBeginPrepare();
}

void RenderDevice::EndPrepare() {
    if (!preparing_)
        return;
    preparing_ = false;
    OnEndPrepare();
}

// Gives the back end the text and returns InvalidCall, so a check can refuse and leave in one
// statement. Refused draws never reach Submit and aren't counted.
DeviceResult RenderDevice::Refuse(const std::string& what) {
    OnMisuse(what);
    return DeviceResult::InvalidCall;
}

bool RenderDevice::CheckStageLocks() {
    for (const auto& st : state_.stages)
        if (st.texture && st.texture->IsLocked())
            return false;
    return true;
}

// The checks common to the four draw calls. On success `layout` receives the decoded vertex
// format, which the caller passes on in its batch.
DeviceResult RenderDevice::CheckDrawState(PrimitiveType type, uint32_t stride, FvfLayout& layout) {
    if (!inScene_)
        return Refuse("draw outside BeginScene/EndScene");
    // One primitive of a known type needs at least one vertex, so a count of 0 identifies an
    // unknown type.
    if (VertexCountFor(type, 1) == 0)
        return Refuse("unknown primitive type");
    // Decoding is repeated only when the format changes. The validity test also covers the first
    // draw, when the cached layout hasn't been decoded yet, and makes an invalid format decode
    // again at each attempt.
    if (layoutFvf_ != state_.fvf || !layout_.valid) {
        layout_ = DecodeFvf(state_.fvf);
        layoutFvf_ = state_.fvf;
    }
    layout = layout_;
    if (!layout.valid)
        return Refuse("vertex format without a usable position");
    // A longer stride is fine: the extra bytes are skipped between vertices. A shorter one would
    // make the fields of neighbouring vertices overlap.
    if (stride < layout.stride)
        return Refuse("stride shorter than the vertex format");
    if (!CheckStageLocks())
        return Refuse("draw with a locked texture");
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primCount, const void* vertices,
                                           uint32_t stride) {
    DrawBatch b;
    if (auto r = CheckDrawState(type, stride, b.layout); r != DeviceResult::Ok)
        return r;
    // Comes after the state checks and before the null check, so an empty draw may pass null
    // vertices but is still refused outside a scene.
    if (primCount == 0)
        return DeviceResult::Ok;
    if (!vertices)
        return Refuse("draw from null vertices");
    b.type = type;
    b.primCount = primCount;
    b.fvf = state_.fvf;
    b.vertices = static_cast<const uint8_t*>(vertices);
    b.vertexCount = VertexCountFor(type, primCount);
    b.stride = stride;
    Submit(b);
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                                  uint32_t primCount, const uint16_t* indices,
                                                  const void* vertices, uint32_t stride) {
    DrawBatch b;
    if (auto r = CheckDrawState(type, stride, b.layout); r != DeviceResult::Ok)
        return r;
    if (primCount == 0)
        return DeviceResult::Ok;
    if (!vertices || !indices)
        return Refuse("indexed draw from null data");
    const uint32_t count = VertexCountFor(type, primCount);
    // Indices count from the start of `vertices`, not from minIndex. With minIndex 4 and
    // numVertices 8 the end is 12, indices 4 to 11 are accepted, and the batch reports 12 vertices
    // although the first 4 go unused.
    const uint32_t end = minIndex + numVertices;
    // The lowest and highest index without a branch per index, which the compiler does many at a time.
    uint16_t low = 0xFFFF, high = 0;
    for (uint32_t i = 0; i < count; ++i) {
        low = std::min(low, indices[i]);
        high = std::max(high, indices[i]);
    }
    if (low < minIndex || high >= end)
        return Refuse("index outside the vertex range");
    b.type = type;
    b.primCount = primCount;
    b.fvf = state_.fvf;
    b.vertices = static_cast<const uint8_t*>(vertices);
    b.vertexCount = end;
    b.stride = stride;
    b.indices = indices;
    b.indexCount = count;
    b.minIndex = minIndex;
    Submit(b);
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primCount) {
    DrawBatch b;
    if (auto r = CheckDrawState(type, state_.streamStride, b.layout); r != DeviceResult::Ok)
        return r;
    if (primCount == 0)
        return DeviceResult::Ok;
    IBuffer* vb = state_.stream;
    if (!vb || vb->Kind() != BufferKind::Vertex)
        return Refuse("draw without a vertex buffer");
    if (vb->IsLocked())
        return Refuse("draw from a locked vertex buffer");
    // Worked out in 64 bits so that large arguments don't wrap round and pass the check. With
    // offset 64, stride 32, start vertex 10 and 6 vertices, the first byte is 64 + 320 = 384 and
    // the buffer must hold at least 384 + 192 = 576 bytes.
    const uint64_t count = VertexCountFor(type, primCount);
    const uint64_t stride = state_.streamStride;
    const uint64_t first = state_.streamOffset + uint64_t(startVertex) * stride;
    if (first + count * stride > vb->Size())
        return Refuse("vertex range outside the vertex buffer");
    b.type = type;
    b.primCount = primCount;
    b.fvf = state_.fvf;
    b.vertices = vb->Data() + first;
    b.vertexCount = uint32_t(count);
    b.stride = uint32_t(stride);
    b.vertexBuffer = static_cast<const MemoryBuffer*>(vb);
    b.streamOffset = state_.streamOffset;
    b.baseVertex = int32_t(startVertex);
    Submit(b);
    return DeviceResult::Ok;
}

DeviceResult RenderDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                                uint32_t numVertices, uint32_t startIndex, uint32_t primCount) {
    DrawBatch b;
    if (auto r = CheckDrawState(type, state_.streamStride, b.layout); r != DeviceResult::Ok)
        return r;
    if (primCount == 0)
        return DeviceResult::Ok;
    IBuffer* vb = state_.stream;
    IBuffer* ib = state_.indices;
    if (!vb || vb->Kind() != BufferKind::Vertex || !ib || ib->Kind() != BufferKind::Index16)
        return Refuse("indexed draw without vertex and index buffers");
    // Also needed for the index check below, which relies on the summary made when the index
    // buffer was last unlocked.
    if (vb->IsLocked() || ib->IsLocked())
        return Refuse("draw from a locked buffer");
    const uint64_t count = VertexCountFor(type, primCount);
    // Each index takes 2 bytes: starting at 6 and reading 6 needs (6 + 6) * 2 = 24 bytes.
    if ((uint64_t(startIndex) + count) * 2 > ib->Size())
        return Refuse("index range outside the index buffer");
    const uint64_t stride = state_.streamStride;
    // Signed, because the base vertex may be negative. With offset 320, base vertex -4 and stride
    // 32, base is 192; minIndex 4 and 8 vertices then span bytes 320 to 576.
    const int64_t base = int64_t(state_.streamOffset) + int64_t(baseVertexIndex) * int64_t(stride);
    const int64_t lo = base + int64_t(minIndex) * int64_t(stride);
    const int64_t hi = base + (int64_t(minIndex) + int64_t(numVertices)) * int64_t(stride);
    // A negative base is refused even when the lowest vertex used lies inside the buffer, because
    // the batch's vertex pointer is formed from base and must not point before the data.
    if (base < 0 || lo < 0 || hi > int64_t(vb->Size()))
        return Refuse("vertex range outside the vertex buffer");
    const uint32_t end = minIndex + numVertices;
    // The cast relies on MakeBuffer, which returns a MemoryBuffer for every buffer the device
    // creates.
    const auto* indexBuffer = static_cast<const MemoryBuffer*>(ib);
    if (!indexBuffer->IndicesWithin(startIndex, uint32_t(count), minIndex, end))
        return Refuse("index outside the vertex range");
    b.type = type;
    b.primCount = primCount;
    b.fvf = state_.fvf;
    // Points at base, not at the lowest vertex used, because the indices are passed on unchanged
    // and count from there. For the same reason the vertex count is `end`, not numVertices.
    b.vertices = vb->Data() + base;
    b.vertexCount = end;
    b.stride = uint32_t(stride);
    b.indices = reinterpret_cast<const uint16_t*>(ib->Data()) + startIndex;
    b.indexCount = uint32_t(count);
    b.vertexBuffer = static_cast<const MemoryBuffer*>(vb);
    b.indexBuffer = indexBuffer;
    b.streamOffset = state_.streamOffset;
    b.baseVertex = baseVertexIndex;
    b.startIndex = startIndex;
    b.minIndex = minIndex;
    Submit(b);
    return DeviceResult::Ok;
}

} // namespace wf::gfx
