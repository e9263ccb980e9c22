/*
 * Answers mode and format questions from lists that a test can edit, and makes recording devices
 * or refuses to, as the fail flags say. Each creation request is logged before its outcome is
 * decided, so refused attempts show up in attempts and lastParams as well.
 */
#include "platform/device/RecordingAdapter.h"

namespace wf::gfx {

RecordingAdapter::RecordingAdapter() {
    modes = {{1024, 768, 60, Format::X8R8G8B8}, {800, 600, 60, Format::X8R8G8B8}, {800, 600, 60, Format::R5G6B5}};
    depthFormats = {Format::D24S8, Format::D16};
    textureFormats = {Format::Dxt1, Format::Dxt2, Format::Dxt3, Format::Dxt4, Format::Dxt5};
    caps.maxTextureWidth = caps.maxTextureHeight = 2048;
    desktop_ = {1280, 1024, 60, Format::X8R8G8B8};
}

std::vector<DisplayMode> RecordingAdapter::Modes(Format format) const {
    std::vector<DisplayMode> out;
    for (const auto& m : modes)
        if (m.format == format)
            out.push_back(m);
    return out;
}

// The back-buffer format is ignored: a depth format is accepted for all of them or for none.
bool RecordingAdapter::CheckDepthStencil(Format depthStencil, Format) const {
    return depthFormats.count(depthStencil) != 0;
}

bool RecordingAdapter::CheckTextureFormat(Format texture, Format) const {
    return textureFormats.count(texture) != 0;
}

std::unique_ptr<RenderDevice> RecordingAdapter::CreateDevice(SDL_Window*, const PresentParams& params,
                                                             bool hardwareVertexProcessing, DeviceResult* result) {
    attempts.push_back(hardwareVertexProcessing);
    lastParams = params;
    if ((hardwareVertexProcessing && failHardware) || (!hardwareVertexProcessing && failSoftware)) {
        if (result)
            *result = failure;
        return nullptr;
    }
    auto dev = std::make_unique<RecordingDevice>(params.width, params.height);
    DeviceCaps c = caps;
    // The request overrides this one field of the configured caps, in a copy, so the next creation
    // starts from the same caps.
    c.hardwareVertexProcessing = hardwareVertexProcessing;
    dev->SetCaps(c);
    // This does not own the device and dangles once the caller destroys it. A refused creation
    // leaves the earlier pointer in place.
    lastDevice = dev.get();
    if (result)
        *result = DeviceResult::Ok;
    return dev;
}

} // namespace wf::gfx
