// What the outdoor world asks of the OpenGL device, rendered headless and read back: merged draws, a
// second texture added in stage 1 from the second coordinate set, mirrored and bordered addressing, and
// point and line lists.
#include "platform/device_gl/GlDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace wf::gfx;

namespace {

// The target is kSize pixels square, and Pixel uses the same number as its row length. kClear is
// opaque black, a colour none of the draws use, so a pixel that still holds it was not drawn on.
constexpr uint32_t kSize = 64;
constexpr uint32_t kClear = 0xFF000000;

// The fields must stay in this order with no gaps, because kScreen2Fvf describes the same bytes to
// the device: position with rhw, diffuse colour, then two pairs of texture coordinates. sizeof
// gives the stride of 36 bytes.
struct Screen2Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u1, v1, u2, v2;
};
constexpr uint32_t kScreen2Fvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex2;

struct PointVertex {
    float x, y, z, rhw;
    uint32_t color;
};
constexpr uint32_t kPointFvf = Fvf::XyzRhw | Fvf::Diffuse;

// Compares red, green and blue one by one and leaves alpha out. The tolerance applies to each
// channel, so 0x20 matches 0x1C to 0x24 but not 0x25.
bool Near(uint32_t a, uint32_t b, int tolerance = 4)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class GlWorldFeaturesTest : public ::testing::Test {
protected:
    // Leaves the scene open, so a test can draw at once; the first Pixel call ends it.
    void SetUp() override
    {
        std::string error;
        GlDeviceConfig cfg;
        cfg.width = cfg.height = kSize;
        cfg.hidden = true;
        dev = GlDevice::Create(cfg, &error);
        ASSERT_NE(dev, nullptr) << "no OpenGL device: " << error;
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        dev->SetRenderState(RenderState::Lighting, 0);
        dev->SetRenderState(RenderState::CullMode, Cull::None);
    }

    // The first call ends the scene and reads the whole target; later calls answer from that copy.
    // Draws made afterwards show up only if the test empties `pixels` and begins a new scene.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        if (pixels.empty()) {
            dev->EndScene();
            EXPECT_TRUE(dev->ReadBackBuffer(pixels));
        }
        return pixels[size_t(y) * kSize + x];
    }

    // A screen quad over pixels [x0, x1) x [y0, y1); set 0 spans u0..u1 across, set 1 spans 0..1.
    void Quad(float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float u1 = 1)
    {
        // Pixel centres lie on whole coordinates for transformed vertices, so the edges move back
        // by half a pixel. A quad from 0 to 4 runs from -0.5 to 3.5 and covers pixels 0 to 3. The
        // corners go left, right, left, right, as a strip of two triangles needs.
        const Screen2Vertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1, color, u0, 0, 0, 0},
                                    {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, color, u1, 0, 1, 0},
                                    {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, color, u0, 1, 0, 1},
                                    {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, color, u1, 1, 1, 1}};
        dev->SetFVF(kScreen2Fvf);
        ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Screen2Vertex)), DeviceResult::Ok);
    }

    // `argb` must hold at least w * h texels, top row first. Rows are placed by the pitch the lock
    // returns, which may be more than w * 4 bytes.
    std::unique_ptr<ITexture> Texture(uint32_t w, uint32_t h, std::initializer_list<uint32_t> argb)
    {
        auto t = dev->CreateTexture(w, h, 1, Format::A8R8G8B8);
        LockedRect lr;
        EXPECT_TRUE(t->LockRect(0, lr));
        auto it = argb.begin();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(lr.bits + y * lr.pitch + x * 4, &*it++, 4);
        t->UnlockRect(0);
        return t;
    }

    void DiffuseOnly()
    {
        dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
        dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
    }

    std::unique_ptr<GlDevice> dev;
    // Empty means the scene has not been read back yet.
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(GlWorldFeaturesTest, DrawsWithNothingChangedBetweenThemGoOutTogether)
{
    DiffuseOnly();
    Quad(0, 0, 4, 4, 0xFFFF0000); // the first draw sends its states
    // Counted while the first quad is still queued, so the submission that carries it falls in the
    // difference checked below.
    const size_t before = dev->Submissions();
    for (int i = 1; i < 8; ++i)
        Quad(float(8 * i), 0, float(8 * i + 4), 4, 0xFF00FF00);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse); // the same value again
    Quad(0, 8, 4, 12, 0xFF0000FF);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1); // a real change: what is queued goes first
    Quad(8, 8, 12, 12, 0xFFFFFFFF);
    // This first Pixel call ends the scene and reads back, which sends out whatever is queued. The
    // submission count below relies on that having happened.
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(57, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 9), 0xFF0000FFu);
    EXPECT_EQ(Pixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(dev->Submissions() - before, 1u + 1u) << "the queue with the first quad, then the blended one";
    EXPECT_EQ(dev->DrawCount(), 10u);

    // A buffer changed between two draws from it: the first draw keeps what it was made with.
    pixels.clear();
    // With `pixels` emptied, the next Pixel call ends this new scene and reads the target again.
    ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 0);
    auto vb = dev->CreateVertexBuffer(4 * sizeof(Screen2Vertex));
    // Writes a quad 4 pixels square over rows 20 to 23 starting at column x, with the same half
    // pixel shift as Quad. The vertex format is still the one Quad set.
    auto fill = [&](float x, uint32_t colour) {
        auto* v = static_cast<Screen2Vertex*>(vb->Lock(0, 0));
        const Screen2Vertex quad[4] = {{x - 0.5f, 19.5f, 0.5f, 1, colour, 0, 0, 0, 0},
                                       {x + 3.5f, 19.5f, 0.5f, 1, colour, 1, 0, 1, 0},
                                       {x - 0.5f, 23.5f, 0.5f, 1, colour, 0, 1, 0, 1},
                                       {x + 3.5f, 23.5f, 0.5f, 1, colour, 1, 1, 1, 1}};
        std::memcpy(v, quad, sizeof quad);
        vb->Unlock();
    };
    dev->SetStreamSource(vb.get(), 0, sizeof(Screen2Vertex));
    fill(0, 0xFFFF00FF);
    ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
    // Rewrites the same bytes before anything has forced the first draw out. If that draw read the
    // buffer only now, its quad would land at column 8 and pixel (1, 21) would not be magenta.
    fill(8, 0xFF00FFFF);
    ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
    EXPECT_EQ(Pixel(1, 21), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(9, 21), 0xFF00FFFFu);
}

TEST_F(GlWorldFeaturesTest, StageOneAddsASecondTextureFromTheSecondCoordinates)
{
    // The base is red on the left and green on the right; the detail is blue above and grey below.
    // Each quarter of the quad therefore gets its own sum, and swapped coordinate sets would show.
    auto base = Texture(2, 1, {0xFF400000, 0xFF004000});
    auto detail = Texture(1, 2, {0xFF000040, 0xFF404040});
    dev->SetTexture(0, base.get());
    dev->SetTexture(1, detail.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::TexCoordIndex, 0);
    dev->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Add);
    dev->SetTextureStageState(1, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(1, TextureStageState::ColorArg2, TexArg::Current);
    dev->SetTextureStageState(1, TextureStageState::TexCoordIndex, 1);
    // Stage 2 has no texture: it multiplies the sum from stage 1 by the vertex colour.
    dev->SetTextureStageState(2, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(2, TextureStageState::ColorArg1, TexArg::Current);
    dev->SetTextureStageState(2, TextureStageState::ColorArg2, TexArg::Diffuse);
    // Point sampling keeps the texel edges sharp at pixel 32, so samples at 10 and 50 see one
    // unblended texel.
    for (uint32_t s = 0; s < 2; ++s) {
        dev->SetSamplerState(s, SamplerState::MinFilter, TexFilter::Point);
        dev->SetSamplerState(s, SamplerState::MagFilter, TexFilter::Point);
    }
    Quad(0, 0, kSize, kSize, 0xFF808080);
    // (base + detail) x diffuse: base varies across, detail down.
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF200020));
    EXPECT_TRUE(Near(Pixel(50, 10), 0xFF002020));
    // Here 0x400000 + 0x404040 gives 0x804040, and the diffuse 0x80 / 0xFF roughly halves it to
    // 0x402020. Near absorbs the rounding.
    EXPECT_TRUE(Near(Pixel(10, 50), 0xFF402020));
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF204020));
}

TEST_F(GlWorldFeaturesTest, MirrorAndBorderAddressing)
{
    auto tex = Texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetSamplerState(0, SamplerState::MinFilter, TexFilter::Point);
    dev->SetSamplerState(0, SamplerState::MagFilter, TexFilter::Point);
    dev->SetSamplerState(0, SamplerState::AddressU, TexAddress::Mirror);
    // u runs from 0 to 2 over 64 pixels, so each texel is 16 pixels wide.
    Quad(0, 0, kSize, 16, 0xFFFFFFFF, 0, 2); // red blue | blue red
    // The first quad must keep mirroring although the sampler changes before anything is read
    // back.
    dev->SetSamplerState(0, SamplerState::AddressU, TexAddress::Border);
    dev->SetSamplerState(0, SamplerState::BorderColor, 0xFF00FF00);
    Quad(0, 32, kSize, 48, 0xFFFFFFFF, 0, 2); // red blue | border
    EXPECT_EQ(Pixel(4, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 8), 0xFF0000FFu);
    // Pixel 36 has u of about 1.14. Plain wrapping would give red here, and clamping would give
    // blue at pixel 60 below, so the two checks together single out mirroring.
    EXPECT_EQ(Pixel(36, 8), 0xFF0000FFu);
    EXPECT_EQ(Pixel(60, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 40), 0xFF0000FFu);
    EXPECT_EQ(Pixel(50, 40), 0xFF00FF00u);
}

TEST_F(GlWorldFeaturesTest, PointAndLineLists)
{
    DiffuseOnly();
    // Points sit on whole coordinates, which are pixel centres, so they take no half pixel shift.
    const PointVertex points[2] = {{5, 5, 0.5f, 1, 0xFFFF0000}, {20, 7, 0.5f, 1, 0xFF00FF00}};
    dev->SetFVF(kPointFvf);
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::PointList, 2, points, sizeof(PointVertex)), DeviceResult::Ok);
    const PointVertex line[2] = {{30, 40, 0.5f, 1, 0xFF0000FF}, {30, 60, 0.5f, 1, 0xFF0000FF}};
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::LineList, 1, line, sizeof(PointVertex)), DeviceResult::Ok);
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 7), 0xFF00FF00u);
    // The neighbours of the point and of the line must stay clear, which shows both are one pixel
    // wide.
    EXPECT_EQ(Pixel(6, 5), kClear);
    // Sampled halfway along, so the result does not depend on whether the line's end pixels are
    // drawn.
    EXPECT_EQ(Pixel(30, 50), 0xFF0000FFu);
    EXPECT_EQ(Pixel(31, 50), kClear);
}
