/*
 * Stands in for a real device by logging what it is asked to do instead of drawing. SubmitDraw
 * copies vertices and state into a RecordedDraw, whose accessors later pick single vertex fields
 * out of the bytes by layout offset. While Preparing() holds, draws are merely counted, and clears
 * and presents leave no record. Device loss is a small state machine, armed by SimulateLostDevice
 * and advanced by Present, TestCooperativeLevel and DoReset.
 */
#include "platform/device/RecordingDevice.h"

#include "platform/device/MemoryTexture.h"

#include <cstring>

namespace wf::gfx {
namespace {

// A read past the end gives 0 instead of touching memory outside the vector, so a vertex number
// that is too large yields zeros.
float ReadFloat(const std::vector<uint8_t>& v, size_t at) {
    float f = 0;
    if (at + 4 <= v.size())
        std::memcpy(&f, v.data() + at, 4);
    return f;
}

uint32_t ReadU32(const std::vector<uint8_t>& v, size_t at) {
    uint32_t u = 0;
    if (at + 4 <= v.size())
        std::memcpy(&u, v.data() + at, 4);
    return u;
}

} // namespace

Vec3F RecordedDraw::Position(uint32_t vertex) const {
    const size_t at = size_t(vertex) * stride + size_t(layout.position);
    return {ReadFloat(vertices, at), ReadFloat(vertices, at + 4), ReadFloat(vertices, at + 8)};
}

float RecordedDraw::Rhw(uint32_t vertex) const {
    // In a pretransformed vertex this float follows x, y and z, hence byte 12. Other vertices
    // report 1.
    return layout.pretransformed ? ReadFloat(vertices, size_t(vertex) * stride + 12) : 1.0f;
}

uint32_t RecordedDraw::Diffuse(uint32_t vertex) const {
    // A negative offset means the layout has no such field; the colour is then opaque white.
    return layout.diffuse < 0 ? 0xFFFFFFFFu : ReadU32(vertices, size_t(vertex) * stride + size_t(layout.diffuse));
}

Vec3F RecordedDraw::Normal(uint32_t vertex) const {
    if (layout.normal < 0)
        return {};
    const size_t at = size_t(vertex) * stride + size_t(layout.normal);
    return {ReadFloat(vertices, at), ReadFloat(vertices, at + 4), ReadFloat(vertices, at + 8)};
}

float RecordedDraw::Tex(uint32_t vertex, uint32_t set, uint32_t component) const {
    if (set >= layout.texCount || component >= layout.texSize[set])
        return 0.0f;
    return ReadFloat(vertices, size_t(vertex) * stride + size_t(layout.tex[set]) + component * 4);
}

RecordingDevice::RecordingDevice(uint32_t width, uint32_t height) : width_(width), height_(height) {
    caps_.maxTextureWidth = 2048;
    caps_.maxTextureHeight = 2048;
    state_.viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
}

bool RecordingDevice::IsTextureFormatSupported(Format f) const {
    // The set holds only the formats switched off, so every texture format is supported until a
    // test removes it.
    return IsTextureFormat(f) && !unsupported_.count(f);
}

void RecordingDevice::SetFormatSupported(Format f, bool supported) {
    if (supported)
        unsupported_.erase(f);
    else
        unsupported_.insert(f);
}

std::unique_ptr<ITexture> RecordingDevice::MakeTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                       Format format) {
    return std::make_unique<MemoryTexture>(this, width, height, levels, format);
}

DeviceResult RecordingDevice::Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil,
                                    const Rect* rect) {
    if (Preparing())
        return DeviceResult::Ok;
    RecordedClear c{clearFlags, argb, z, stencil, rect != nullptr, rect ? *rect : Rect{}};
    clears_.push_back(c);
    // Only a clear of the colour target changes what ReadBackBuffer returns; depth and stencil
    // clears are just logged.
    if (clearFlags & ClearFlags::Target)
        lastClearColor_ = argb;
    return DeviceResult::Ok;
}

DeviceResult RecordingDevice::Present() {
    // Checked before the early return, so the misuse is reported even while preparing.
    if (InScene())
        OnMisuse("Present inside a scene");
    if (Preparing())
        return DeviceResult::Ok;
    // The armed loss fires once, but lost_ then stays set and every later Present fails until a
    // reset succeeds.
    if (presentLoses_) {
        presentLoses_ = false;
        lost_ = true;
    }
    if (lost_)
        return DeviceResult::DeviceLost;
    ++presents_;
    return DeviceResult::Ok;
}

DeviceResult RecordingDevice::TestCooperativeLevel() {
    if (!lost_)
        return DeviceResult::Ok;
    // Each check uses up one DeviceLost answer; after that the device reports that it is ready to
    // be reset.
    if (lostChecks_ > 0) {
        --lostChecks_;
        return DeviceResult::DeviceLost;
    }
    return DeviceResult::DeviceNotReset;
}

DeviceResult RecordingDevice::DoReset(const PresentParams& params) {
    ++resets_;
    lastReset_ = params;
    // A reset that comes too early fails without using up a check; only TestCooperativeLevel
    // counts those down. It is still included in resets_.
    if (lost_ && lostChecks_ > 0)
        return DeviceResult::DeviceLost;
    if (failedResets_ > 0) {
        --failedResets_;
        return DeviceResult::InvalidCall;
    }
    lost_ = false;
    // A zero width or height keeps the current size.
    if (params.width && params.height) {
        width_ = params.width;
        height_ = params.height;
    }
    return DeviceResult::Ok;
}

// Takes effect at the next Present outside preparation. With (2, 1), that Present returns
// DeviceLost, two checks return DeviceLost, the third DeviceNotReset, the first reset then fails
// with InvalidCall and the second succeeds.
void RecordingDevice::SimulateLostDevice(uint32_t lostChecks, uint32_t failedResets) {
    presentLoses_ = true;
    lostChecks_ = lostChecks;
    failedResets_ = failedResets;
}

bool RecordingDevice::ReadBackBuffer(std::vector<uint32_t>& argb) {
    // Nothing is rasterised, so the image is one flat colour and recorded draws do not show in it.
    argb.assign(size_t(width_) * height_, lastClearColor_);
    return true;
}

void RecordingDevice::SubmitDraw(const DrawBatch& b) {
    if (Preparing()) {
        ++preparedDraws_;
        return;
    }
    RecordedDraw d;
    d.type = b.type;
    d.primCount = b.primCount;
    d.fvf = b.fvf;
    d.stride = b.stride;
    d.layout = b.layout;
    // A copy, so state changes after this draw do not alter the record.
    d.state = state_;
    // Indexed draws are flattened into drawing order. Indices 0, 1, 2, 2, 1, 3 store six vertices,
    // and Position(4) then reads source vertex 1.
    if (b.indices) {
        d.vertices.resize(size_t(b.indexCount) * b.stride);
        for (uint32_t i = 0; i < b.indexCount; ++i)
            std::memcpy(d.vertices.data() + size_t(i) * b.stride, b.vertices + size_t(b.indices[i]) * b.stride, b.stride);
    } else {
        d.vertices.assign(b.vertices, b.vertices + size_t(b.vertexCount) * b.stride);
    }
    draws_.push_back(std::move(d));
}

// Empties the lists and zeroes the present and reset counts. The last clear colour, the prepared
// draw count, the switched-off formats and any simulated loss carry on.
void RecordingDevice::ClearLog() {
    draws_.clear();
    clears_.clear();
    misuses_.clear();
    presents_ = 0;
    resets_ = 0;
}

} // namespace wf::gfx
