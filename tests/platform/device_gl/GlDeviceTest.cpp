// Pixel tests of the OpenGL device: small scenes rendered headless and read back. A missing GL context is
// a failure, never a skip.
#include "platform/device_gl/GlDevice.h"
#include "platform/device/MemoryBuffer.h"
#include "platform/device/MemoryTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace wf::gfx;

namespace {

// Renders small scenes into a 64x64 hidden device, reads the pixels back and compares them with
// colours worked out by hand or from Direct3D's formulas. The fixture opens a scene on a cleared
// target before each test; a test sets states, draws through Quad or its own vertices, then asks
// Pixel for results. Pixel's first call ends the scene and caches the image, so draws must come
// before it. A test that draws again afterwards has to clear the cache and begin a new scene.
// Other tests check program and uniform counters, or what is left of resources once the device is
// gone.
constexpr uint32_t kSize = 64;
// The three colour channels differ, so swapped channels show up wherever a test expects the
// background to be untouched.
constexpr uint32_t kClear = 0xFF102030;

// The members must keep the order and sizes that kScreenFvf describes: position with rhw, then
// diffuse, then one pair of texture coordinates, 28 bytes in all. The device sees only raw memory
// and a stride.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

// Layout for kLitFvf: position, normal, texture coordinates, 32 bytes. It has no diffuse colour,
// so lighting takes its colours from the material.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr uint32_t kLitFvf = Fvf::Xyz | Fvf::Normal | Fvf::Tex1;

// Left-handed projection for row vectors, with depth 0..1 as in Direct3D. m[2][3] = 1 copies view
// z into w, so the divide is by distance. With zn = 1 and zf = 100, z = 1 gives 100/99 - 100/99 =
// 0, and z = 100 gives 9900/99 = 100, which divided by w = 100 is 1.
Matrix4 PerspectiveLH(float fovY, float aspect, float zn, float zf) {
    const float ys = 1.0f / std::tan(fovY / 2), xs = ys / aspect;
    Matrix4 m{};
    m.m[0][0] = xs;
    m.m[1][1] = ys;
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    // Alpha is left out of the comparison: only red, green and blue must lie within the tolerance,
    // bounds included. Tests that care about the target's alpha compare whole pixels with
    // EXPECT_EQ instead.
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " expected 0x" << expected;
    return ::testing::AssertionSuccess();
}

// Each test gets its own device, with the state defaults apart from the two render states SetUp
// changes. State set in one test therefore can't leak into another.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        GlDeviceConfig cfg;
        cfg.width = kSize;
        cfg.height = kSize;
        cfg.hidden = true;
        dev = GlDevice::Create(cfg, &error);
        // A fatal failure here makes gtest skip the test body, so the tests use dev without
        // checking it for null.
        ASSERT_NE(dev, nullptr) << "no OpenGL device: " << error;
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        // Most scenes here give vertex colours directly, so lighting starts off; the lighting
        // tests turn it on again. Culling is off too, so the winding of a test's triangles matters
        // only where the test enables it.
        dev->SetRenderState(RenderState::Lighting, 0);
        dev->SetRenderState(RenderState::CullMode, Cull::None);
    }

    // Returns one pixel of the finished picture, with y = 0 as the top row. An empty vector means
    // "not read yet": the first call ends the scene and reads the whole buffer, and later calls
    // use that copy. Anything drawn after the first call stays unseen until the test empties
    // pixels, and it needs its own BeginScene.
    uint32_t Pixel(uint32_t x, uint32_t y) {
        if (pixels.empty()) {
            dev->EndScene();
            EXPECT_TRUE(dev->ReadBackBuffer(pixels));
        }
        return pixels[size_t(y) * kSize + x];
    }

    // A pre-transformed quad covering pixels [x0, x1) x [y0, y1), texture 0..1 across it.
    void Quad(float x0, float y0, float x1, float y1, uint32_t color) {
        // Direct3D 9 puts pixel centres at whole coordinates, hence the half-pixel shift. Quad(10,
        // 20, 15, 23) spans x from 9.5 to 14.5, which holds the centres 10 to 14 and leaves 15
        // out. Without the shift the edges would run through pixel centres and coverage would hang
        // on the fill rule.
        ScreenVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1, color, 0, 0},
                             {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, color, 1, 0},
                             {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, color, 0, 1},
                             {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, color, 1, 1}};
        dev->SetFVF(kScreenFvf);
        // A fatal assertion in a helper returns only from the helper, so after a failed draw the
        // test itself goes on to its pixel checks.
        ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)), DeviceResult::Ok);
    }

    // Makes a one-level A8R8G8B8 texture from texels listed row by row from the top. The list must
    // hold at least w * h values, because the loop reads that many without looking at its length.
    std::unique_ptr<ITexture> Texture(uint32_t w, uint32_t h, std::initializer_list<uint32_t> argb) {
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

    // The eye sits at the origin looking along +z with a 90 degree field of view, so at z = 10 the
    // view reaches from -10 to 10 both ways. Quads with corners at +-20 on that plane therefore
    // fill the whole target.
    void ViewAndProjection() {
        dev->SetTransform(TransformType::View, Matrix4::Identity());
        dev->SetTransform(TransformType::Projection, PerspectiveLH(1.5707964f, 1.0f, 1.0f, 100.0f));
    }

    // A test's local textures and buffers are destroyed before this member, so the device normally
    // outlives them. The last test resets it early to get the opposite order.
    std::unique_ptr<GlDevice> dev;
    std::vector<uint32_t> pixels;
};

TEST_F(GlDeviceTest, PretransformedQuadLandsOnExactPixels) {
    // With no texture bound, selecting the diffuse argument alone keeps the result independent of
    // what an empty stage samples.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2); // diffuse only
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    Quad(10, 20, 15, 23, 0xFFFF0000);
    EXPECT_EQ(Pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(14, 22), 0xFFFF0000u);
    // One pixel beyond each side: left, right, above and below. An edge off by a single pixel
    // fails one of them.
    for (auto [x, y] : {std::pair{9u, 20u}, {15u, 20u}, {10u, 19u}, {10u, 23u}})
        EXPECT_EQ(Pixel(x, y), kClear) << x << "," << y;
}

TEST_F(GlDeviceTest, TextureStageModulatesTextureByDiffuse) {
    // 2x2: the first stored row is the top of the picture.
    auto tex = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    // Each texel covers 32x32 pixels, so the four samples below fall in four different texels.
    // Diffuse 0x80 halves each channel: 0xFF * 0x80 / 0xFF = 0x80, and zero stays zero.
    Quad(0, 0, kSize, kSize, 0xFF808080);
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF800000));
    EXPECT_TRUE(Near(Pixel(50, 10), 0xFF008000));
    EXPECT_TRUE(Near(Pixel(10, 50), 0xFF000080));
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF808080));
}

TEST_F(GlDeviceTest, AlphaTestDiscardsAndBlendMixes) {
    // Both texels are white and differ only in alpha, so the left and right halves of a quad show
    // what alpha alone does.
    auto tex = Texture(2, 1, {0x40FFFFFF, 0xC0FFFFFF});
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
    dev->SetRenderState(RenderState::AlphaTestEnable, 1);
    dev->SetRenderState(RenderState::AlphaFunc, Cmp::Greater);
    dev->SetRenderState(RenderState::AlphaRef, 0x80);
    Quad(0, 0, kSize, 32, 0xFFFFFFFF);
    // Lower half: blending instead of the test.
    dev->SetRenderState(RenderState::AlphaTestEnable, 0);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    Quad(0, 32, kSize, kSize, 0xFFFFFFFF);

    EXPECT_EQ(Pixel(8, 8), kClear);                          // alpha 0x40 fails "greater than 0x80"
    EXPECT_TRUE(Near(Pixel(56, 8), 0xFFFFFFFF));            // alpha 0xC0 passes
    const float a = 0x40 / 255.0f;
    // Source alpha 0x40 is 64/255, about 0.251. Red becomes 16 + 239 * 0.251 = 76, green 32 + 223
    // * 0.251 = 88 and blue 48 + 207 * 0.251 = 100, so mixed is 0xFF4C5864.
    const uint32_t mixed = 0xFF000000 | uint32_t(0x10 + (0xFF - 0x10) * a + 0.5f) << 16 |
                           uint32_t(0x20 + (0xFF - 0x20) * a + 0.5f) << 8 | uint32_t(0x30 + (0xFF - 0x30) * a + 0.5f);
    EXPECT_TRUE(Near(Pixel(8, 48), mixed));
}

TEST_F(GlDeviceTest, FogBlendsByViewDistance) {
    ViewAndProjection();
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetRenderState(RenderState::FogEnable, 1);
    dev->SetRenderState(RenderState::FogColor, 0xFF000000);
    // Table fog is worked out per pixel and vertex fog per vertex. Linear gives (end - d) / (end -
    // start): (20 - 10) / 20 and (15 - 10) / 10 are both 0.5. Exp2 gives exp(-(d * density)^2) =
    // exp(-(10 * 0.05)^2) = exp(-0.25), about 0.78.
    struct Case {
        uint32_t tableMode, vertexMode;
        float start, end, density;
        float expected; // fog factor at distance 10
    } cases[] = {
        {Fog::Linear, Fog::None, 0.0f, 20.0f, 0.0f, 0.5f},
        {Fog::None, Fog::Linear, 5.0f, 15.0f, 0.0f, 0.5f},
        {Fog::Exp2, Fog::None, 0.0f, 0.0f, 0.05f, std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        dev->SetRenderState(RenderState::FogTableMode, c.tableMode);
        dev->SetRenderState(RenderState::FogVertexMode, c.vertexMode);
        dev->SetRenderStateF(RenderState::FogStart, c.start);
        dev->SetRenderStateF(RenderState::FogEnd, c.end);
        dev->SetRenderStateF(RenderState::FogDensity, c.density);
        // All four corners have z = 10, so interpolated vertex fog and per-pixel fog see the same
        // depth. The struct is 16 bytes, three floats and a colour, which is the stride passed to
        // the draw.
        struct { float x, y, z; uint32_t c; } v[4] = {
            {-20, 20, 10, 0xFFFFFFFF}, {20, 20, 10, 0xFFFFFFFF}, {-20, -20, 10, 0xFFFFFFFF}, {20, -20, 10, 0xFFFFFFFF}};
        dev->SetFVF(Fvf::Xyz | Fvf::Diffuse);
        ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, 16), DeviceResult::Ok);
        // Drops the picture of the case before, or Pixel would go on answering from it.
        pixels.clear();
        // Fog is black and the quad white, so the factor is the grey level itself: 0.5 gives 128
        // and exp(-0.25) gives 199.
        const uint32_t g = uint32_t(255 * c.expected + 0.5f);
        EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000 | g << 16 | g << 8 | g, 4)) << c.tableMode << "/" << c.vertexMode;
        // Pixel has just ended the scene, so the next case needs a new one to draw in.
        dev->BeginScene();
    }
}

TEST_F(GlDeviceTest, DirectionalLightShadesByNormalWithAmbient) {
    ViewAndProjection();
    dev->SetRenderState(RenderState::Lighting, 1);
    dev->SetRenderState(RenderState::Ambient, 0xFF202020);
    Material m;
    m.diffuse = {1, 0, 0, 1};
    m.ambient = {1, 1, 1, 1};
    dev->SetMaterial(m);
    Light l;
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    l.direction = {0, 0, 1}; // shining away from the eye, onto faces that look back at it
    dev->SetLight(0, l);
    dev->LightEnable(0, true);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(kLitFvf);
    // Left: normal toward the eye (full light); right: normal turned 60 degrees (half).
    const float c = 0.5f, s = 0.8660254f;
    LitVertex left[4] = {{-20, 20, 10, 0, 0, -1, 0, 0}, {0, 20, 10, 0, 0, -1, 0, 0},
                         {-20, -20, 10, 0, 0, -1, 0, 0}, {0, -20, 10, 0, 0, -1, 0, 0}};
    LitVertex right[4] = {{0, 20, 10, s, 0, -c, 0, 0}, {20, 20, 10, s, 0, -c, 0, 0},
                          {0, -20, 10, s, 0, -c, 0, 0}, {20, -20, 10, s, 0, -c, 0, 0}};
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, left, sizeof(LitVertex)), DeviceResult::Ok);
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, right, sizeof(LitVertex)), DeviceResult::Ok);
    // Ambient adds 0x20 to each channel. Red would be 0x20 + 0xFF and must clamp at 0xFF, not
    // wrap; green and blue get no diffuse because the material is pure red.
    EXPECT_TRUE(Near(Pixel(16, 32), 0xFFFF2020));
    // Half light: 32 + 127.5, rounded, is 160, so the expected pixel is 0xFFA02020.
    EXPECT_TRUE(Near(Pixel(48, 32), 0xFF000000 | uint32_t(0x20 + 0.5f * 255 + 0.5f) << 16 | 0x2020));
}

TEST_F(GlDeviceTest, CullingRemovesCounterClockwiseFacesAndDepthKeepsNearest) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    // SetUp turned culling off; CCW drops triangles that run counter-clockwise as seen on screen.
    dev->SetRenderState(RenderState::CullMode, Cull::CCW);
    dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
    struct V { float x, y, z, rhw; uint32_t c; };
    // Clockwise on screen (y grows downward): kept.
    V cw[3] = {{0, 0, 0.5f, 1, 0xFF00FF00}, {31.5f, 0, 0.5f, 1, 0xFF00FF00}, {0, 31.5f, 0.5f, 1, 0xFF00FF00}};
    V ccw[3] = {{32, 0, 0.5f, 1, 0xFFFF0000}, {32, 31.5f, 0.5f, 1, 0xFFFF0000}, {63.5f, 0, 0.5f, 1, 0xFFFF0000}};
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, cw, sizeof(V)), DeviceResult::Ok);
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, ccw, sizeof(V)), DeviceResult::Ok);
    // Depth: near (0.2) first, then far (0.8) over it; the near one stays.
    V nearQ[3] = {{0, 40, 0.2f, 1, 0xFF0000FF}, {40, 40, 0.2f, 1, 0xFF0000FF}, {0, 63.5f, 0.2f, 1, 0xFF0000FF}};
    V farQ[3] = {{0, 40, 0.8f, 1, 0xFFFFFF00}, {40, 40, 0.8f, 1, 0xFFFFFF00}, {0, 63.5f, 0.8f, 1, 0xFFFFFF00}};
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, nearQ, sizeof(V)), DeviceResult::Ok);
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, farQ, sizeof(V)), DeviceResult::Ok);
    EXPECT_EQ(Pixel(4, 4), 0xFF00FF00u);
    // Pixel (36, 4) lies well inside the red triangle, so the clear colour here can only mean that
    // the triangle was culled.
    EXPECT_EQ(Pixel(36, 4), kClear);
    EXPECT_EQ(Pixel(4, 44), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, BlockCompressedAndSixteenBitTexturesSample) {
    // One DXT1 block: colour 0 pure red (565), colour 1 black, every index 0.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    auto dxt = dev->CreateTexture(4, 4, 1, Format::Dxt1);
    ASSERT_NE(dxt, nullptr);
    LockedRect lr;
    ASSERT_TRUE(dxt->LockRect(0, lr));
    // A 4x4 DXT1 level is a single 8-byte block, so one copy fills it and the pitch plays no part.
    std::memcpy(lr.bits, block, 8);
    dxt->UnlockRect(0);
    auto a4 = dev->CreateTexture(4, 4, 1, Format::A4R4G4B4);
    ASSERT_TRUE(a4->LockRect(0, lr));
    for (uint32_t i = 0; i < 16; ++i) {
        // The two bytes form the little-endian value 0xF0F0, read as alpha F, red 0, green F, blue
        // 0. Each 4-bit F must widen to a full 0xFF when sampled, which gives opaque green.
        lr.bits[(i / 4) * lr.pitch + (i % 4) * 2] = 0xF0;     // green 15, blue 0
        lr.bits[(i / 4) * lr.pitch + (i % 4) * 2 + 1] = 0xF0; // alpha 15, red 0
    }
    a4->UnlockRect(0);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    dev->SetTexture(0, dxt.get());
    Quad(0, 0, 32, kSize, 0xFFFFFFFF);
    dev->SetTexture(0, a4.get());
    Quad(32, 0, kSize, kSize, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(16, 32), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(48, 32), 0xFF00FF00));
}

TEST_F(GlDeviceTest, ViewportAndClearRectangleUseTopLeftOrigin) {
    dev->EndScene();
    // The rectangle holds edges, not a size: left 4, top 2, right 8, bottom 6, with right and
    // bottom excluded. Pixel (7, 5) is thus the last one cleared and (8, 5) is not.
    const Rect r{4, 2, 8, 6};
    dev->Clear(ClearFlags::Target, 0xFFFFFFFF, 1.0f, 0, &r);
    dev->BeginScene();
    // Covers x 32 to 63 and y 0 to 15 at the top right. OpenGL counts rows from the bottom, so a
    // missing flip would put the quad in the bottom 16 rows.
    dev->SetViewport(Viewport{32, 0, 32, 16, 0.0f, 1.0f});
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(Fvf::Xyz | Fvf::Diffuse);
    // No transforms are set in this test, so these positions already are clip coordinates, and the
    // -1..1 square fills exactly the viewport.
    struct { float x, y, z; uint32_t c; } v[4] = {
        {-1, 1, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}, {-1, -1, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0xFF00FF00}};
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, 16), DeviceResult::Ok);
    EXPECT_EQ(Pixel(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(8, 5), kClear);
    EXPECT_EQ(Pixel(32, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(63, 15), 0xFF00FF00u);
    EXPECT_EQ(Pixel(40, 16), kClear);
    EXPECT_EQ(Pixel(31, 8), kClear);
}

TEST_F(GlDeviceTest, RepeatedDrawsReuseTheGeneratedProgram) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    for (int i = 0; i < 5; ++i)
        Quad(float(i), 0, float(i + 1), 1, 0xFFFFFFFF);
    // The five quads differ only in vertex positions, which must not count as a change of state.
    EXPECT_EQ(dev->ProgramCount(), 1u);
    EXPECT_EQ(dev->UniformUploads(), 1u); // the same states: nothing sent after the first draw
    // The stage doesn't read the texture factor, yet the changed value is expected to cost one
    // upload. It must not cost a new program.
    dev->SetRenderState(RenderState::TextureFactor, 0x12345678);
    Quad(0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(dev->UniformUploads(), 2u);
    // The texture operation is part of what a program is generated from, so changing it must add a
    // second one.
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
    Quad(0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(dev->ProgramCount(), 2u);
}

// A pre-transformed quad covering pixels [x0, x1) x [y0, y1) in strip order, one colour.
struct ColourVertex {
    // Same as ScreenVertex without the texture coordinates, 20 bytes. kColourFvf has to leave out
    // Tex1 to match.
    float x, y, z, rhw;
    uint32_t color;
};
constexpr uint32_t kColourFvf = Fvf::XyzRhw | Fvf::Diffuse;

// Writes four vertices at v, so the caller must leave room for them. The order is top left, top
// right, bottom left, bottom right, which works as a strip or as the index list 0, 1, 2, 1, 3, 2.
void QuadVertices(ColourVertex* v, float x0, float y0, float x1, float y1, uint32_t color) {
    v[0] = {x0 - 0.5f, y0 - 0.5f, 0.5f, 1, color};
    v[1] = {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, color};
    v[2] = {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, color};
    v[3] = {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, color};
}

TEST_F(GlDeviceTest, BufferDrawsHonourOffsetsBaseVertexAndLaterUpdates) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(kColourFvf);
    // Two unused vertices, then quad A (red) and quad B (green).
    auto vb = dev->CreateVertexBuffer(10 * sizeof(ColourVertex));
    auto* v = static_cast<ColourVertex*>(vb->Lock(0, 0));
    QuadVertices(v + 2, 0, 0, 16, 16, 0xFFFF0000);
    QuadVertices(v + 6, 16, 0, 32, 16, 0xFF00FF00);
    vb->Unlock();
    auto ib = dev->CreateIndexBuffer(9 * 2);
    // The leading 0xFFFF entries point far beyond the ten vertices, so a draw that ignored its
    // start index could not produce quad B.
    const uint16_t indices[9] = {0xFFFF, 0xFFFF, 0xFFFF, 0, 1, 2, 1, 3, 2}; // the draw starts at index 3
    std::memcpy(ib->Lock(0, 0), indices, sizeof indices);
    ib->Unlock();
    // The stream begins 40 bytes in, so vertex 0 of a draw is vertex 2 of the buffer, the first of
    // quad A.
    dev->SetStreamSource(vb.get(), 2 * sizeof(ColourVertex), sizeof(ColourVertex));
    dev->SetIndices(ib.get());
    ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);               // A
    // Base vertex 4 is added on top of the stream offset: index 0 reads buffer vertex 0 + 4 + 2 =
    // 6, the first of quad B. Leaving out either part would pick up other vertices.
    ASSERT_EQ(dev->DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 0, 4, 3, 2), DeviceResult::Ok); // B

    // A part of the buffer rewritten: quad A moves down and turns blue; drawn again from the buffer.
    auto* a = static_cast<ColourVertex*>(vb->Lock(2 * sizeof(ColourVertex), 4 * sizeof(ColourVertex)));
    QuadVertices(a, 0, 32, 16, 48, 0xFF0000FF);
    vb->Unlock();
    ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
    // The whole buffer rewritten: quad B moves down too, white.
    v = static_cast<ColourVertex*>(vb->Lock(0, 0));
    QuadVertices(v + 6, 16, 32, 32, 48, 0xFFFFFFFF);
    vb->Unlock();
    ASSERT_EQ(dev->DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 0, 4, 3, 2), DeviceResult::Ok);

    // The picture is read only after both rewrites, so the first two checks also prove that the
    // earlier draws kept the contents the buffer had when they were issued.
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(24, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 40), 0xFF0000FFu);
    EXPECT_EQ(Pixel(24, 40), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(40, 8), kClear);
}

TEST_F(GlDeviceTest, ClearLeavesTheWriteMasksOfTheNextDrawAsItsStatesSay) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetRenderState(RenderState::ZWriteEnable, 0);
    dev->SetRenderState(RenderState::ColorWriteEnable, 0x3); // red and green only
    dev->SetFVF(kColourFvf);
    ColourVertex nearQuad[4], farQuad[4];
    QuadVertices(nearQuad, 0, 0, 32, 32, 0xFFFFFFFF);
    QuadVertices(farQuad, 0, 0, 32, 32, 0xFF0000FF);
    for (ColourVertex& v : farQuad)
        v.z = 0.8f;
    // This first draw puts the restricted masks into effect, so the Clear after it has to get past
    // them to reset depth and all the channels.
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, nearQuad, sizeof(ColourVertex)), DeviceResult::Ok);
    dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
    // No state changes from here: the near quad must write no depth and no blue, so the far one passes.
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, nearQuad, sizeof(ColourVertex)), DeviceResult::Ok);
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, farQuad, sizeof(ColourVertex)), DeviceResult::Ok);
    // Red and green from the near quad, then red and green (0) from the far one; blue stays the clear's.
    EXPECT_EQ(Pixel(16, 16), 0xFF000000u | (kClear & 0xFF));
}

TEST_F(GlDeviceTest, DrawsFromMemoryUseOnlyTheirIndexRange) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(kColourFvf);
    ColourVertex v[8];
    QuadVertices(v, 0, 0, 16, 16, 0xFFFF0000);
    QuadVertices(v + 4, 16, 16, 32, 32, 0xFF00FF00);
    // The indices count from the start of v, although only vertices 4 to 7 are declared as used. A
    // device that copies just that range has to allow for the 4 it left out.
    const uint16_t indices[6] = {4, 5, 6, 5, 7, 6};
    // Many draws in a row, so the streamed data moves through its buffer.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(dev->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 4, 2, indices, v, sizeof(ColourVertex)),
                  DeviceResult::Ok);
    // A plain draw after the indexed ones must start at vertex 0 again, with no offset carried
    // over from them.
    ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ColourVertex)), DeviceResult::Ok);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(24, 24), 0xFF00FF00u);
    EXPECT_EQ(Pixel(40, 40), kClear);
}

TEST_F(GlDeviceTest, ReplacedBuffersAndChangedTexturesDrawTheirNewContents) {
    dev->SetFVF(kColourFvf);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
    // Each call makes, binds, draws and destroys its own buffers. If the device recognised a
    // binding only by a name that has since been reused, a later quad would come out with the
    // place or colour of an earlier one.
    auto draw = [&](float x, uint32_t colour) {
        auto vb = dev->CreateVertexBuffer(4 * sizeof(ColourVertex));
        QuadVertices(static_cast<ColourVertex*>(vb->Lock(0, 0)), x, 0, x + 8, 8, colour);
        vb->Unlock();
        auto ib = dev->CreateIndexBuffer(sizeof quad);
        std::memcpy(ib->Lock(0, 0), quad, sizeof quad);
        ib->Unlock();
        dev->SetStreamSource(vb.get(), 0, sizeof(ColourVertex));
        dev->SetIndices(ib.get());
        ASSERT_EQ(dev->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), DeviceResult::Ok);
    }; // both buffers die: the next ones may get their GL names
    draw(0, 0xFFFF0000);
    draw(8, 0xFF00FF00);
    draw(16, 0xFF0000FF);

    auto tex = Texture(1, 1, {0xFFFF0000});
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    Quad(0, 32, 8, 40, 0xFFFFFFFF);
    // The texture stays bound while it is rewritten, with no new SetTexture call, so the lock and
    // unlock alone must make the next draw use the new texel. The quad already drawn has to stay
    // red.
    LockedRect lr;
    ASSERT_TRUE(tex->LockRect(0, lr));
    const uint32_t yellow = 0xFFFFFF00;
    std::memcpy(lr.bits, &yellow, 4);
    tex->UnlockRect(0);
    Quad(8, 32, 16, 40, 0xFFFFFFFF);

    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(20, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(4, 36), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 36), yellow);
}

// Direct3D's lighting of one vertex whose normal faces the eye (0, 0, -1), for lights placed so that every
// corner of the test quad gets the same light: distance, angle and spot cone are the same at each.
struct LightCase {
    const char* name;
    // The first three flags switch on the lights in slots 1, 4 and 6; the last one sets
    // SpecularEnable.
    bool directional, point, spot, specular;
};

TEST_F(GlDeviceTest, EnabledLightsOfEachKindAddUpAsDirect3DLightsThem) {
    ViewAndProjection();
    dev->SetRenderState(RenderState::Lighting, 1);
    dev->SetRenderState(RenderState::Ambient, 0xFF101010);
    // Makes the lighting take the material's colours and never look for a vertex colour.
    dev->SetRenderState(RenderState::ColorVertex, 0);
    Material m;
    m.diffuse = {1, 1, 1, 1};
    m.specular = {1, 1, 1, 1};
    m.power = 10;
    m.ambient = {1, 1, 1, 1};
    dev->SetMaterial(m);
    Light dir; // red, from behind the eye, with a specular highlight
    dir.type = LightType::Directional;
    dir.diffuse = {0.5f, 0, 0, 1};
    dir.specular = {0.25f, 0.25f, 0.25f, 1};
    dir.direction = {0, 0, 1};
    Light point; // green, at the eye
    point.type = LightType::Point;
    point.diffuse = {0, 0.9f, 0, 1};
    point.range = 100;
    point.attenuation0 = 1;
    point.attenuation1 = 0.01f;
    // The copy carries over the range of 100 and attenuation0 = 1. attenuation1 is set to 0
    // further down, which leaves the spot with no loss over distance.
    Light spot = point; // blue, at the eye, the quad's corners inside its falloff
    spot.type = LightType::Spot;
    spot.diffuse = {0, 0, 0.9f, 1};
    spot.direction = {0, 0, 1};
    // Theta and phi are full cone angles, hence the factor 2. The corners are seen at acos(1/3),
    // about 70.5 degrees, between the half angles of 60 and about 78.5 degrees.
    spot.theta = 2 * std::acos(0.5f);
    spot.phi = 2 * std::acos(0.2f);
    spot.falloff = 1;
    spot.attenuation1 = 0;
    // Slots 1, 4 and 6: the device packs the enabled ones.
    dev->SetLight(1, dir);
    dev->SetLight(4, point);
    dev->SetLight(6, spot);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    dev->SetFVF(kLitFvf);

    // The corners (+-20, +-20, 10) lie 30 from the eye, each seen at cos = 1/3 from the axis.
    const float ambient = 0x10 / 255.0f, cosine = 1.0f / 3.0f;
    // 1 / 1.3, about 0.77; times 0.9 and the cosine 1/3 it adds about 0.23 to green.
    const float pointAtt = 1.0f / (1.0f + 0.01f * 30.0f);
    // The falloff of 1 makes the cone's edge linear in the cosine: (0.333 - 0.2) / 0.3 = 0.444,
    // which adds about 0.13 to blue.
    const float spotAtt = (cosine - 0.2f) / (0.5f - 0.2f);
    const LightCase cases[] = {
        {"directional", true, false, false, false},
        {"directional with specular", true, false, false, true},
        {"point and spot", false, true, true, false},
        {"all three with specular", true, true, true, true},
        {"none", false, false, false, false},
    };
    LitVertex quad[4] = {{-20, 20, 10, 0, 0, -1, 0, 0}, {20, 20, 10, 0, 0, -1, 0, 0},
                         {-20, -20, 10, 0, 0, -1, 0, 0}, {20, -20, 10, 0, 0, -1, 0, 0}};
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three switches are set in every case, so a light left on by the case before is
        // turned off. The last case must fall back to plain ambient, 0xFF101010.
        dev->LightEnable(1, c.directional);
        dev->LightEnable(4, c.point);
        dev->LightEnable(6, c.spot);
        dev->SetRenderState(RenderState::SpecularEnable, c.specular);
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(LitVertex)), DeviceResult::Ok);
        float r = ambient + (c.directional ? 0.5f : 0.0f);
        float g = ambient + (c.point ? pointAtt * 0.9f * cosine : 0.0f);
        float b = ambient + (c.spot ? spotAtt * 0.9f * cosine : 0.0f);
        if (c.specular && c.directional) {
            // Local viewer: toward the eye (-20, -20, -10) / 30 at a corner, half-way to the light's (0, 0, -1).
            const float hz = (1.0f / 3.0f + 1.0f) / std::sqrt(4.0f / 9.0f + 4.0f / 9.0f + 16.0f / 9.0f);
            const float highlight = 0.25f * std::pow(hz, 10.0f);
            r += highlight, g += highlight, b += highlight;
        }
        auto byte = [](float f) { return uint32_t(std::min(f, 1.0f) * 255.0f + 0.5f); };
        pixels.clear();
        EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b)));
        dev->BeginScene();
    }
}

TEST_F(GlDeviceTest, PreparedDrawsCompileTheirProgramsAndDrawNothing) {
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
    // SetUp left a scene open; it is closed so that preparing starts between frames.
    dev->EndScene();
    dev->BeginPrepare();
    // White is neither the background nor a quad's colour, so if this Clear took effect, the later
    // check of pixel (8, 8) would show it.
    dev->Clear(ClearFlags::Target, 0xFFFFFFFF, 1.0f, 0);
    dev->BeginScene();
    Quad(0, 0, 32, 32, 0xFFFF0000);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1); // a second state, a second program's driver state
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate2x);
    Quad(0, 0, 32, 32, 0xFF404040);
    dev->EndScene();
    EXPECT_EQ(dev->Present(), DeviceResult::Ok);
    dev->EndPrepare();
    const size_t programs = dev->ProgramCount();
    EXPECT_EQ(programs, 2u);

    dev->BeginScene();
    Quad(32, 32, 64, 64, 0xFF404040);
    // The draw uses the states left from the second prepared quad, so its program must already
    // exist.
    EXPECT_EQ(dev->ProgramCount(), programs);
    EXPECT_EQ(Pixel(8, 8), kClear);
    // Modulate2x with no texture bound: the missing texture must count as white, so 0x40 * 1 * 2 =
    // 0x80.
    EXPECT_TRUE(Near(Pixel(40, 40), 0xFF808080));
}

// Frames follow one another without waiting for the window (hidden here): each one, with a texture
// written again while the frame before may still be drawing, reads back as drawn after its Present, as a
// screenshot taken before the next frame reads it.
TEST_F(GlDeviceTest, EachPresentedFrameReadsBackAsDrawnWhileTheNextOneIsBuilt) {
    // Ends the scene SetUp began, since each pass of the loop opens and closes its own.
    dev->EndScene();
    auto tex = Texture(1, 1, {0xFFFFFFFF});
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u}) {
        LockedRect lr;
        ASSERT_TRUE(tex->LockRect(0, lr));
        std::memcpy(lr.bits, &colour, 4);
        tex->UnlockRect(0);
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        Quad(8, 8, 56, 56, 0xFFFFFFFF);
        dev->EndScene();
        ASSERT_EQ(dev->Present(), DeviceResult::Ok);
        // Reads straight from the device because Pixel would end a scene that is already over and
        // would then keep returning the first frame.
        ASSERT_TRUE(dev->ReadBackBuffer(pixels));
        EXPECT_EQ(pixels[size_t(32) * kSize + 32], colour);
        EXPECT_EQ(pixels[size_t(4) * kSize + 4], kClear);
    }
}

// A texture and a buffer drawn with and then outliving the device: the device's end leaves them inert,
// so they still lock and can be destroyed without reaching it.
TEST_F(GlDeviceTest, TexturesAndBuffersThatOutliveTheDeviceAreLeftWithoutIt) {
    auto tex = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    auto vb = dev->CreateVertexBuffer(4 * sizeof(ScreenVertex));
    ASSERT_NE(vb, nullptr);
    // The corners run from -0.5 to 63.5, so the quad covers the whole target, with the same
    // half-pixel shift as in Quad.
    const ScreenVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {kSize - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {-0.5f, kSize - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                               {kSize - 0.5f, kSize - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
    std::memcpy(vb->Lock(0, 0), v, sizeof v);
    ASSERT_TRUE(vb->Unlock());
    dev->SetTexture(0, tex.get());
    dev->SetStreamSource(vb.get(), 0, sizeof(ScreenVertex));
    dev->SetFVF(kScreenFvf);
    ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
    // No stage states are set here. The default first stage multiplies texture by diffuse, and
    // white diffuse leaves the top left texel's red as it is.
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000));

    // Destroys the device while the texture and the buffer are still bound to it. The checks below
    // depend on this order.
    dev.reset();
    // The casts are unchecked and rely on the device's textures and buffers being built on these
    // memory classes, which hold the owner.
    EXPECT_EQ(static_cast<MemoryTexture*>(tex.get())->Owner(), nullptr);
    EXPECT_EQ(static_cast<MemoryBuffer*>(vb.get())->Owner(), nullptr);
    LockedRect lr;
    ASSERT_TRUE(tex->LockRect(0, lr));
    EXPECT_TRUE(tex->UnlockRect(0));
    ASSERT_NE(vb->Lock(0, 0), nullptr);
    EXPECT_TRUE(vb->Unlock());
    // Freed explicitly while no device exists, so a destructor that still reached for its owner
    // would fail inside this test.
    tex.reset();
    vb.reset();
}

} // namespace
