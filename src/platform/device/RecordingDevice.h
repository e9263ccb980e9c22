// A render device that draws nothing: it keeps the state like any device and records every clear, draw and
// present, with copies of the vertices, so tests can assert what would be on screen. Calls that break the
// device contract are refused as on every device and listed in Misuses().
#pragma once

#include "platform/device/RenderDevice.h"

#include <set>

namespace wf::gfx {

struct RecordedDraw {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primCount = 0;
    uint32_t fvf = 0;
    uint32_t stride = 0;
    FvfLayout layout;
    std::vector<uint8_t> vertices; // the vertices in drawing order (indices already resolved)
    DeviceState state;             // the state the draw was made with

    uint32_t VertexCount() const { return stride ? uint32_t(vertices.size() / stride) : 0; }
    Vec3F Position(uint32_t vertex) const;
    float Rhw(uint32_t vertex) const;
    uint32_t Diffuse(uint32_t vertex) const;
    Vec3F Normal(uint32_t vertex) const;
    // Coordinate `component` of texture set `set`.
    float Tex(uint32_t vertex, uint32_t set, uint32_t component) const;
};

struct RecordedClear {
    uint32_t flags = 0;
    uint32_t color = 0;
    float z = 0;
    uint32_t stencil = 0;
    bool hasRect = false;
    Rect rect;
};

class RecordingDevice : public RenderDevice {
public:
    explicit RecordingDevice(uint32_t width = 800, uint32_t height = 600);

    bool IsTextureFormatSupported(Format f) const override;
    DeviceCaps GetCaps() const override { return caps_; }
    DeviceResult Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil,
                       const Rect* rect = nullptr) override;
    DeviceResult Present() override;
    DeviceResult TestCooperativeLevel() override;
    uint32_t BackBufferWidth() const override { return width_; }
    uint32_t BackBufferHeight() const override { return height_; }
    // Gives the colour of the last full clear everywhere (nothing is rasterised).
    bool ReadBackBuffer(std::vector<uint32_t>& argb) override;

    // --- what happened ---
    const std::vector<RecordedDraw>& Draws() const { return draws_; }
    const std::vector<RecordedClear>& Clears() const { return clears_; }
    const std::vector<std::string>& Misuses() const { return misuses_; }
    uint32_t PresentCount() const { return presents_; }
    // Draws made while preparing (checked, not recorded), and the times preparing began.
    uint32_t PreparedDrawCount() const { return preparedDraws_; }
    uint32_t PreparedFrameCount() const { return preparedFrames_; }
    uint32_t ResetCount() const { return resets_; }
    const PresentParams& LastResetParams() const { return lastReset_; }
    void ClearLog();

    // --- what the fake hardware can do ---
    void SetCaps(const DeviceCaps& caps) { caps_ = caps; }
    void SetFormatSupported(Format f, bool supported);
    // The next Present reports DeviceLost; TestCooperativeLevel then reports DeviceLost `lostChecks` times
    // before DeviceNotReset; `failedResets` resets fail before one succeeds.
    void SimulateLostDevice(uint32_t lostChecks, uint32_t failedResets = 0);

protected:
    std::unique_ptr<ITexture> MakeTexture(uint32_t width, uint32_t height, uint32_t levels, Format format) override;
    DeviceResult DoReset(const PresentParams& params) override;
    void SubmitDraw(const DrawBatch& batch) override;
    void OnMisuse(const std::string& what) override { misuses_.push_back(what); }
    void OnBeginPrepare() override { ++preparedFrames_; }

private:
    uint32_t width_, height_;
    DeviceCaps caps_;
    std::set<Format> unsupported_;
    std::vector<RecordedDraw> draws_;
    std::vector<RecordedClear> clears_;
    std::vector<std::string> misuses_;
    uint32_t presents_ = 0;
    uint32_t preparedDraws_ = 0;
    uint32_t preparedFrames_ = 0;
    uint32_t resets_ = 0;
    PresentParams lastReset_;
    bool lost_ = false;
    bool presentLoses_ = false;
    uint32_t lostChecks_ = 0;
    uint32_t failedResets_ = 0;
    uint32_t lastClearColor_ = 0;
};

} // namespace wf::gfx
