/*
 * Reads a picture file, scales it to power-of-two sides and keeps both the pixels and a texture
 * made from them. LoadFirst picks the file and hands it to Load, which replaces any earlier
 * picture. Render then draws the texture over the view port, with FitCoordinates choosing the part
 * that shows. The picture's own aspect is stored because the scaled texture no longer has it.
 */
#include "client/procedures/LogInBackground.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texture/PictureDecoder.h"
#include "R4Base/texture/PictureScale.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace wf::gfx;

namespace {

constexpr std::uint32_t kMaxSide = 2048;

// Gives the smallest power of two that holds the side, up to 2048: 720 becomes 1024, 1280 becomes
// 2048 and 5000 is cut to 2048.
std::uint32_t TextureSide(int picture)
{
    std::uint32_t side = 1;
    while (side < std::uint32_t(picture) && side < kMaxSide)
        side *= 2;
    return side;
}

// The order of the fields must match the XyzRhw, Diffuse and Tex1 format that Render sets.
struct Vertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

} // namespace

LogInBackground::LogInBackground() = default;
LogInBackground::~LogInBackground() = default;

void LogInBackground::Release()
{
    m_texture.reset();
    m_pixels.clear();
    m_width = m_height = 0;
    m_aspect = 0.0f;
}

bool LogInBackground::LoadFirst(const std::filesystem::path& folder, const std::string& baseName)
{
    for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"}) {
        const std::filesystem::path file = platform::ResolveExisting(folder / (baseName + ext));
        // With an error code, exists reports failures through it and does not throw.
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            return Load(file);
    }
    return false;
}

bool LogInBackground::Load(const std::filesystem::path& file)
{
    // The old picture goes first, so a failed load leaves none at all.
    Release();
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields no bytes and ends in the logged failure below.
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedPicture picture;
    // Pictures up to the decoder's limit are read and shrunk; the texture holds at most 2048 a side.
    const bool decoded = !data.empty() && PictureDecoder::Decode(data.data(), data.size(), PictureDecoder::kMaxSide, picture) &&
                         picture.width > 0 && picture.height > 0;
    if (decoded) {
        m_width = TextureSide(picture.width);
        m_height = TextureSide(picture.height);
        ScalePixelsByArea(picture.bgra.data(), picture.width, picture.height, m_width, m_height, m_pixels, false);
        // Taken from the picture, not the texture: 1280 x 720 is stored as 2048 x 1024, whose
        // ratio is 2, while the aspect stays 1.78.
        m_aspect = float(picture.width) / float(picture.height);
        if (EngineDevice)
            m_texture = EngineDevice->CreateTexture(m_width, m_height, 1, Format::A8R8G8B8);
        LockedRect locked;
        if (m_texture && m_texture->LockRect(0, locked)) {
            // Copied row by row because the texture's pitch may be larger than the width times 4
            // bytes.
            for (std::uint32_t y = 0; y < m_height; ++y)
                std::copy_n(m_pixels.data() + std::size_t(y) * m_width * 4, m_width * 4, locked.bits + std::size_t(y) * locked.pitch);
            m_texture->UnlockRect(0);
            return true;
        }
    }
    WriteLog("login background: can't read {}", file.string());
    // Also drops the pixels and sizes already set when there was no device or the texture could
    // not be made or locked.
    Release();
    return false;
}

void LogInBackground::FitCoordinates(float a, float s, float uv[4])
{
    // Written as a negated test so that NaN is caught along with zero and negative values; the
    // whole picture is then shown.
    if (!(a > 0.0f))
        a = s;
    // A picture wider than the view port loses its sides: 16:9 on 4:3 gives s / a = 0.75, so u
    // runs from 0.125 to 0.875 and v over its full range.
    if (a > s) {
        uv[0] = (1.0f - s / a) * 0.5f;
        uv[2] = uv[0] + s / a;
        uv[1] = 0.0f;
        uv[3] = 1.0f;
    } else {
        uv[0] = 0.0f;
        uv[2] = 1.0f;
        // A taller picture loses top and bottom instead: 4:3 on 16:9 keeps v from 0.125 to 0.875.
        uv[1] = (1.0f - a / s) * 0.5f;
        uv[3] = uv[1] + a / s;
    }
}

void LogInBackground::Render() const
{
    RenderDevice* d = EngineDevice;
    if (!d || !m_texture)
        return;
    const Viewport vp = d->GetViewport();
    float uv[4];
    FitCoordinates(m_aspect, vp.height ? float(vp.width) / float(vp.height) : 1.0f, uv);
    // The half-pixel shift lines texels up with pixels whose centres lie on whole coordinates: a
    // view port 800 wide at 0 spans -0.5 to 799.5.
    const float x0 = float(vp.x) - 0.5f, y0 = float(vp.y) - 0.5f;
    const float x1 = x0 + float(vp.width), y1 = y0 + float(vp.height);
    const Vertex v[4] = {{x0, y0, 0, 1, 0xFFFFFFFF, uv[0], uv[1]},
                         {x1, y0, 0, 1, 0xFFFFFFFF, uv[2], uv[1]},
                         {x0, y1, 0, 1, 0xFFFFFFFF, uv[0], uv[3]},
                         {x1, y1, 0, 1, 0xFFFFFFFF, uv[2], uv[3]}};
    // Captured before the first change and applied after the draw, so the settings below do not
    // leak into later drawing.
    const DeviceState saved = d->CaptureState();
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(RenderState::AlphaTestEnable, 0);
    d->SetRenderState(RenderState::StencilEnable, 0);
    d->SetRenderState(RenderState::CullMode, Cull::None);
    // With depth testing and writing off, the picture covers the view port yet leaves no depth
    // that could hide what is drawn after it.
    d->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
    d->SetRenderState(RenderState::ZWriteEnable, 0);
    d->SetRenderState(RenderState::FogEnable, 0);
    d->SetRenderState(RenderState::Lighting, 0);
    d->SetRenderState(RenderState::TextureFactor, 0xFFFFFFFF);
    d->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    d->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    d->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    d->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::TFactor);
    d->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
    d->SetTextureStageState(1, TextureStageState::AlphaOp, TexOp::Disable);
    d->SetSamplerState(0, SamplerState::MinFilter, TexFilter::Linear);
    d->SetSamplerState(0, SamplerState::MagFilter, TexFilter::Linear);
    d->SetSamplerState(0, SamplerState::MipFilter, TexFilter::None);
    // Clamping keeps linear filtering at the borders from blending in the opposite edge when the
    // coordinates reach 0 or 1.
    d->SetSamplerState(0, SamplerState::AddressU, TexAddress::Clamp);
    d->SetSamplerState(0, SamplerState::AddressV, TexAddress::Clamp);
    d->SetTexture(0, m_texture.get());
    d->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    d->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex));
    d->ApplyState(saved);
}
