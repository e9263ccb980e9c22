/*
 * Works out which part of the rectangle lies on screen, builds a camera showing the matching part
 * of the model, draws, and puts the device back as it was. One world-units-per-pixel scale serves
 * both axes, so clipping cuts the model off instead of squeezing it. Device state is read before
 * the first change and restored after the model is drawn, since the caller goes on drawing with
 * the same device.
 */
#include "client/players/RenderChrInRect.h"

#include "R4Base/chr/CR4Chr.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/ui/UITypes.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <cstring>

using namespace wf::gfx;

namespace {

// Copies the bytes as they stand, so both matrix types must keep the same size and element order.
Matrix4 ToDevice(const __Matrix44& m)
{
    Matrix4 out;
    std::memcpy(&out, &m, sizeof out);
    return out;
}

} // namespace

void RenderChrInRect(CR4Chr* model, const UIRect& rect)
{
    RenderDevice* d = EngineDevice;
    // An empty height has to be turned away here, because the scale below divides by it.
    if (!model || !d || rect.bottom <= rect.top)
        return;
    const Viewport saved = d->GetViewport();
    // The rectangle clipped to the current viewport.
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, int(saved.x + saved.width));
    const int bottom = std::min(rect.bottom, int(saved.y + saved.height));
    if (right <= left || bottom <= top || right - left > int(saved.width) || bottom - top > int(saved.height))
        return;
    Viewport vp{std::uint32_t(left), std::uint32_t(top), std::uint32_t(right - left), std::uint32_t(bottom - top),
                0.0f, 1.0f};

    // An orthographic view H units high over the whole rectangle, of which the clipped part is shown.
    const float rectHeight = float(rect.bottom - rect.top);
    // The view is as high as the scaled model plus a 0.2 margin. A model 1.8 high in a rectangle
    // of 200 pixels gives h = 2.0, or 0.01 units per pixel, so a visible width of 100 pixels gives
    // w = 1.0.
    const float h = model->Max().y * model->Scale().y + 0.2f;
    const float w = float(vp.width) * h / rectHeight;
    const float v = float(vp.height) * h / rectHeight;
    // Half the height that was cut off moves the view's centre: up when the bottom is cut, down
    // when the top is. With h = 2.0 and v = 1.5, a cut bottom gives b = 0.25 and shows heights 0.5
    // to 2.0.
    float b = (h - v) / 2;
    if (rect.top < top)
        b = -b;
    const float cut = float(rect.right - rect.left) * h / rectHeight - w;
    const __Vector3 pos = model->Position();
    const float x0 = rect.left < left ? pos.x - cut / 2 : pos.x + cut / 2;
    const __Vector3 at{x0, pos.y + h / 2 + b, pos.z};
    const __Vector3 eye{x0, pos.y + h / 2 + 2 + b, pos.z + 10};
    const __Vector3 up{0, 1, 0};
    __Matrix44 view, proj = __Matrix44::Identity();
    MatrixLookAt(&view, &eye, &at, &up);
    // The visible width and height map to -1..1, and view depths 0 to 20 map to 0..1. The eye is
    // about 10.2 units from its target, so the model falls near the middle of that range.
    proj.m[0][0] = 2.0f / w;
    proj.m[1][1] = 2.0f / v;
    proj.m[2][2] = 0.05f;

    const Matrix4 savedView = d->GetTransform(TransformType::View);
    const Matrix4 savedProj = d->GetTransform(TransformType::Projection);
    const std::uint32_t zEnable = d->GetRenderState(RenderState::ZEnable);
    const std::uint32_t fog = d->GetRenderState(RenderState::FogEnable);
    d->SetViewport(vp);
    d->SetTransform(TransformType::View, ToDevice(view));
    d->SetTransform(TransformType::Projection, ToDevice(proj));
    d->SetRenderState(RenderState::ZEnable, ZBuffer::On);
    d->SetRenderState(RenderState::FogEnable, 0);
    const Rect clear{left, top, right, bottom};
    // Depth left by what was drawn earlier would hide parts of the model; the colours behind it
    // stay.
    d->Clear(ClearFlags::ZBuffer, 0, 1.0f, 0, &clear);

    const int row = CharacterLodRow;
    if (CharacterLodRow >= 0)
        CharacterLodRow = 0;
    model->SetChrLOD(1);
    model->Render();
    if (CharacterLodRow >= 0 && row <= 3)
        CharacterLodRow = row;

    d->SetRenderState(RenderState::ZEnable, zEnable);
    d->SetRenderState(RenderState::FogEnable, fog);
    d->SetTransform(TransformType::View, savedView);
    d->SetTransform(TransformType::Projection, savedProj);
    d->SetViewport(saved);
}
