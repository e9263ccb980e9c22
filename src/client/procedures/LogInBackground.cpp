#include "client/procedures/LogInBackground.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texture/PictureDecoder.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace wf::gfx;

namespace {

constexpr std::uint32_t kMaxSide = 2048;

std::uint32_t TextureSide(int picture)
{
    std::uint32_t side = 1;
    while (side < std::uint32_t(picture) && side < kMaxSide)
        side *= 2;
    return side;
}

// The source pixels that one target pixel covers on one axis, with each one's share of it.
struct AxisSpan {
    int first = 0;
    std::vector<float> weights; // sums to 1
};

// Area weights: target pixel i covers the source interval [i * src / dst, (i + 1) * src / dst), and each
// source pixel counts by how much of that interval it fills. Shrinking averages every covered pixel (no
// source pixel is skipped, so fine patterns turn into their mean instead of aliasing); enlarging repeats a
// pixel and blends at the seams.
std::vector<AxisSpan> AreaSpans(int src, std::uint32_t dst)
{
    std::vector<AxisSpan> spans(dst);
    const double step = double(src) / double(dst);
    for (std::uint32_t i = 0; i < dst; ++i) {
        const double lo = double(i) * step;
        const double hi = std::min(double(i + 1) * step, double(src));
        AxisSpan& span = spans[i];
        span.first = std::min(int(lo), src - 1);
        for (int p = span.first; p < src && double(p) < hi; ++p) {
            const double cover = std::min(hi, double(p + 1)) - std::max(lo, double(p));
            if (cover > 0.0)
                span.weights.push_back(float(cover / step));
            else if (span.weights.empty())
                ++span.first;
        }
        if (span.weights.empty())
            span.weights.push_back(1.0f);
    }
    return spans;
}

// Scales BGRA rows to the texture size by area averaging, one axis after the other; alpha becomes opaque.
void Scale(const DecodedPicture& in, std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t>& out)
{
    const std::vector<AxisSpan> xs = AreaSpans(in.width, w);
    const std::vector<AxisSpan> ys = AreaSpans(in.height, h);
    std::vector<float> rows(std::size_t(in.height) * w * 3);
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* src = in.bgra.data() + std::size_t(y) * in.width * 4;
        float* dst = rows.data() + std::size_t(y) * w * 3;
        for (std::uint32_t x = 0; x < w; ++x) {
            float sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < xs[x].weights.size(); ++k)
                for (int c = 0; c < 3; ++c)
                    sum[c] += xs[x].weights[k] * float(src[(std::size_t(xs[x].first) + k) * 4 + c]);
            std::copy_n(sum, 3, dst + std::size_t(x) * 3);
        }
    }
    out.assign(std::size_t(w) * h * 4, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < ys[y].weights.size(); ++k) {
                const float* row = rows.data() + (std::size_t(ys[y].first) + k) * w * 3 + std::size_t(x) * 3;
                for (int c = 0; c < 3; ++c)
                    sum[c] += ys[y].weights[k] * row[c];
            }
            std::uint8_t* px = out.data() + (std::size_t(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c)
                px[c] = std::uint8_t(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
            px[3] = 255;
        }
}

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
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            return Load(file);
    }
    return false;
}

bool LogInBackground::Load(const std::filesystem::path& file)
{
    Release();
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedPicture picture;
    // Pictures up to the decoder's limit are read and shrunk; the texture holds at most 2048 a side.
    const bool decoded = !data.empty() && PictureDecoder::Decode(data.data(), data.size(), PictureDecoder::kMaxSide, picture) &&
                         picture.width > 0 && picture.height > 0;
    if (decoded) {
        m_width = TextureSide(picture.width);
        m_height = TextureSide(picture.height);
        Scale(picture, m_width, m_height, m_pixels);
        m_aspect = float(picture.width) / float(picture.height);
        if (EngineDevice)
            m_texture = EngineDevice->CreateTexture(m_width, m_height, 1, Format::A8R8G8B8);
        LockedRect locked;
        if (m_texture && m_texture->LockRect(0, locked)) {
            for (std::uint32_t y = 0; y < m_height; ++y)
                std::copy_n(m_pixels.data() + std::size_t(y) * m_width * 4, m_width * 4, locked.bits + std::size_t(y) * locked.pitch);
            m_texture->UnlockRect(0);
            return true;
        }
    }
    WriteLog("login background: can't read {}", file.string());
    Release();
    return false;
}

void LogInBackground::FitCoordinates(float a, float s, float uv[4])
{
    if (!(a > 0.0f))
        a = s;
    if (a > s) {
        uv[0] = (1.0f - s / a) * 0.5f;
        uv[2] = uv[0] + s / a;
        uv[1] = 0.0f;
        uv[3] = 1.0f;
    } else {
        uv[0] = 0.0f;
        uv[2] = 1.0f;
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
    const float x0 = float(vp.x) - 0.5f, y0 = float(vp.y) - 0.5f;
    const float x1 = x0 + float(vp.width), y1 = y0 + float(vp.height);
    const Vertex v[4] = {{x0, y0, 0, 1, 0xFFFFFFFF, uv[0], uv[1]},
                         {x1, y0, 0, 1, 0xFFFFFFFF, uv[2], uv[1]},
                         {x0, y1, 0, 1, 0xFFFFFFFF, uv[0], uv[3]},
                         {x1, y1, 0, 1, 0xFFFFFFFF, uv[2], uv[3]}};
    const DeviceState saved = d->CaptureState();
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(RenderState::AlphaTestEnable, 0);
    d->SetRenderState(RenderState::StencilEnable, 0);
    d->SetRenderState(RenderState::CullMode, Cull::None);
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
    d->SetSamplerState(0, SamplerState::AddressU, TexAddress::Clamp);
    d->SetSamplerState(0, SamplerState::AddressV, TexAddress::Clamp);
    d->SetTexture(0, m_texture.get());
    d->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    d->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex));
    d->ApplyState(saved);
}
