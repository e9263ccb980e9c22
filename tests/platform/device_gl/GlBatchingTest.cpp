// How the OpenGL device hands draws to GL, rendered headless and read back: textures of one size as layers
// of one array texture, draws that differ only in world matrix, material or layer in one command, stages
// without a texture on the white layer of what is bound, textures written while a frame draws, and the
// same pictures as a device that sends every draw on its own.
#include "platform/device_gl/GlDevice.h"
#include "platform/device_gl/GlTexture.h"
#include "platform/device_gl/GlTextureArray.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace wf::gfx;

namespace {

constexpr uint32_t kSize = 64;
constexpr uint32_t kClear = 0xFF000000;

struct Vertex3 {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kFvf3 = Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Tex1;

// The unit square at z 0.5, facing the viewer, texture 0..1 across it.
constexpr Vertex3 kSquare[4] = {{0, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                {0, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                {1, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}};

// Cell i of a 5 x 5 grid over the target in clip space (view and projection are identities).
Matrix4 Cell(int i) {
    Matrix4 m = Matrix4::Identity();
    m.m[0][0] = m.m[1][1] = 0.3f;
    m.m[3][0] = -1.0f + 0.4f * float(i % 5) + 0.05f;
    m.m[3][1] = 1.0f - 0.4f * float(i / 5) - 0.35f;
    return m;
}

// The pixel at the centre of cell i.
std::pair<uint32_t, uint32_t> CellCentre(int i) {
    const float x = -1.0f + 0.4f * float(i % 5) + 0.2f, y = 1.0f - 0.4f * float(i / 5) - 0.2f;
    return {uint32_t((x + 1) / 2 * kSize), uint32_t((1 - y) / 2 * kSize)};
}

class GlBatchingTest : public ::testing::Test {
protected:
    std::unique_ptr<GlDevice> Open(bool batching, uint32_t size = kSize) {
        std::string error;
        GlDeviceConfig cfg;
        cfg.width = cfg.height = size;
        cfg.hidden = true;
        cfg.batching = batching;
        auto dev = GlDevice::Create(cfg, &error);
        EXPECT_NE(dev, nullptr) << "no OpenGL device: " << error;
        return dev;
    }

    static void Begin(GlDevice& dev) {
        dev.Clear(ClearFlags::Target | ClearFlags::ZBuffer, kClear, 1.0f, 0);
        ASSERT_EQ(dev.BeginScene(), DeviceResult::Ok);
        dev.SetRenderState(RenderState::Lighting, 0);
        dev.SetRenderState(RenderState::CullMode, Cull::None);
        dev.SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        dev.SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        dev.SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        dev.SetSamplerState(0, SamplerState::MinFilter, TexFilter::Point);
        dev.SetSamplerState(0, SamplerState::MagFilter, TexFilter::Point);
        dev.SetFVF(kFvf3);
    }

    static std::vector<uint32_t> End(GlDevice& dev) {
        dev.EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(dev.ReadBackBuffer(pixels));
        return pixels;
    }

    static void Square(GlDevice& dev, int cell, uint32_t color = 0xFFFFFFFF) {
        Vertex3 v[4];
        std::memcpy(v, kSquare, sizeof v);
        for (Vertex3& c : v)
            c.color = color;
        dev.SetTransform(TransformType::World, Cell(cell));
        ASSERT_EQ(dev.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex3)), DeviceResult::Ok);
    }

    static std::unique_ptr<ITexture> Solid(GlDevice& dev, uint32_t argb, uint32_t side = 4) {
        auto t = dev.CreateTexture(side, side, 1, Format::A8R8G8B8);
        Fill(*t, argb);
        return t;
    }

    // Textures of one size in the colours Colour(0) .. Colour(count - 1).
    static std::vector<std::unique_ptr<ITexture>> Solids(GlDevice& dev, int count) {
        std::vector<std::unique_ptr<ITexture>> textures;
        for (int i = 0; i < count; ++i)
            textures.push_back(Solid(dev, Colour(i)));
        return textures;
    }

    static void Fill(ITexture& t, uint32_t argb) {
        LockedRect lr;
        ASSERT_TRUE(t.LockRect(0, lr));
        for (uint32_t y = 0; y < t.Height(); ++y)
            for (uint32_t x = 0; x < t.Width(); ++x)
                std::memcpy(lr.bits + y * lr.pitch + x * 4, &argb, 4);
        t.UnlockRect(0);
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int cell) {
        const auto [x, y] = CellCentre(cell);
        return pixels[size_t(y) * kSize + x];
    }

    // A colour of its own for each of the first few dozen i.
    static uint32_t Colour(int i) {
        return 0xFF000000u | uint32_t(40 + 9 * i) % 256 << 16 | uint32_t(250 - 4 * i) % 256 << 8 | uint32_t(17 * i) % 256;
    }
};

TEST_F(GlBatchingTest, DrawsAcrossTexturesOfOneSizeAndTheirMatricesGoOutAsOneCommand) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    if (!dev->MergesDraws())
        GTEST_SKIP() << "the GL cannot tell the draws of one command apart";
    // More textures than a new array holds: it grows, keeping what its layers hold.
    const auto textures = Solids(*dev, 20);
    EXPECT_EQ(dev->TextureArrayCount(), 1u);

    Begin(*dev);
    Square(*dev, 24); // the first draw sends the states
    const size_t commands = dev->Submissions(), binds = dev->TextureBinds(), programs = dev->ProgramChanges();
    for (int i = 0; i < 20; ++i) {
        dev->SetTexture(0, textures[size_t(i)].get());
        // A state changed and put back, as a state save around a draw does, changes nothing.
        dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
        dev->SetRenderState(RenderState::AlphaBlendEnable, 0);
        Square(*dev, i);
    }
    const std::vector<uint32_t> pixels = End(*dev);
    EXPECT_EQ(dev->Submissions() - commands, 2u) << "the first square, then the twenty together";
    EXPECT_EQ(dev->TextureBinds() - binds, 1u);
    EXPECT_EQ(dev->ProgramChanges() - programs, 0u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(At(pixels, i), Colour(i)) << i;
    EXPECT_EQ(At(pixels, 24), 0xFFFFFFFFu);
}

TEST_F(GlBatchingTest, MaterialsOfLitDrawsTravelWithTheirDraws) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    Begin(*dev);
    dev->SetRenderState(RenderState::Lighting, 1);
    dev->SetRenderState(RenderState::ColorVertex, 0); // the material's colours, not the vertices'
    Light light;
    light.type = LightType::Directional;
    light.direction = {0, 0, 1};
    light.diffuse = {1, 1, 1, 1};
    dev->SetLight(0, light);
    dev->LightEnable(0, true);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808040};
    for (int i = 0; i < 4; ++i) {
        Material m;
        m.diffuse = {float((colours[i] >> 16) & 0xFF) / 255.0f, float((colours[i] >> 8) & 0xFF) / 255.0f,
                     float(colours[i] & 0xFF) / 255.0f, 1};
        dev->SetMaterial(m);
        Square(*dev, i);
    }
    const std::vector<uint32_t> pixels = End(*dev);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(pixels, i), colours[i]) << i;
}

TEST_F(GlBatchingTest, AStageWithoutATextureSamplesTheWhiteLayerOfWhatIsBound) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    auto red = Solid(*dev, 0xFFFF0000);
    Begin(*dev);
    dev->SetTexture(0, red.get());
    Square(*dev, 0);
    const size_t binds = dev->TextureBinds(), commands = dev->Submissions();
    for (int i = 1; i < 6; ++i) {
        dev->SetTexture(0, i % 2 ? nullptr : red.get());
        // The sampler of a stage without a texture does not matter: white is white.
        dev->SetSamplerState(0, SamplerState::MinFilter, i % 2 ? TexFilter::Linear : TexFilter::Point);
        Square(*dev, i, 0xFF20C040);
    }
    // A sampler that can reach its border colour makes white come from a texture that is white everywhere.
    dev->SetTexture(0, nullptr);
    dev->SetSamplerState(0, SamplerState::AddressU, TexAddress::Border);
    Square(*dev, 6, 0xFF4080C0);
    const std::vector<uint32_t> pixels = End(*dev);
    EXPECT_EQ(At(pixels, 0), 0xFFFF0000u);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(At(pixels, i), i % 2 ? 0xFF20C040u : 0xFF200000u) << i;
    EXPECT_EQ(At(pixels, 6), 0xFF4080C0u);
    if (dev->MergesDraws()) {
        EXPECT_EQ(dev->Submissions() - commands, 2u) << "five squares together, then the bordered one";
    }
    EXPECT_EQ(dev->TextureBinds() - binds, 1u) << "only the texture that is white everywhere";
}

TEST_F(GlBatchingTest, ATextureWrittenWhileAFrameDrawsLeavesEarlierDrawsAsTheyWere) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    auto changing = Solid(*dev, 0xFFFF0000), other = Solid(*dev, 0xFF00FF00);
    EXPECT_EQ(dev->TextureArrayCount(), 1u);
    Begin(*dev);
    dev->SetTexture(0, changing.get());
    Square(*dev, 0);
    Fill(*changing, 0xFF0000FF);
    Square(*dev, 1);
    dev->SetTexture(0, other.get());
    Square(*dev, 2);
    const std::vector<uint32_t> pixels = End(*dev);
    EXPECT_EQ(At(pixels, 0), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 1), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 2), 0xFF00FF00u);
    // It now has an array of its own; between frames a texture is written where it is.
    EXPECT_EQ(dev->TextureArrayCount(), 2u);
    dev->Present();
    Fill(*other, 0xFFFFFF00);
    EXPECT_EQ(dev->TextureArrayCount(), 2u);
    Begin(*dev);
    dev->SetTexture(0, other.get());
    Square(*dev, 3);
    EXPECT_EQ(At(End(*dev), 3), 0xFFFFFF00u);
    // The last texture of an array takes the array with it.
    changing.reset();
    EXPECT_EQ(dev->TextureArrayCount(), 1u);
}

// A texture written twice in every frame (as a shadow is, or a text that changes while frames are drawn):
// each of its draws shows what it held then, frame after frame, and its array of its own takes turns
// among a few storages instead of writing where the frame being drawn reads.
TEST_F(GlBatchingTest, ATextureWrittenInEveryFrameTakesTurnsAmongAFewStorages) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    auto changing = Solid(*dev, 0xFFFF0000);
    const auto storages = [&] { return static_cast<GlTexture&>(*changing).Array()->StorageCount(); };
    size_t settled = 0;
    for (uint32_t frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        const uint32_t first = 0xFF000000u | (frame * 30u) << 8, second = 0xFF0000FFu | (frame * 30u) << 16;
        Fill(*changing, first);
        Begin(*dev);
        dev->SetTexture(0, changing.get());
        Square(*dev, 0);
        Fill(*changing, second);
        Square(*dev, 1);
        const std::vector<uint32_t> pixels = End(*dev);
        EXPECT_EQ(At(pixels, 0), first);
        EXPECT_EQ(At(pixels, 1), second);
        dev->Present();
        if (frame == 4)
            settled = storages();
    }
    EXPECT_EQ(storages(), settled);
    EXPECT_LE(settled, 4u);
}

// Lists drawn from memory, indexed and not, each with its own texture layer and world matrix: their
// vertices say which draw they belong to and the command goes to GL as one draw. Indexed draws whose
// vertex ranges together pass what 16-bit indices reach from the command's first vertex are split where
// they would.
TEST_F(GlBatchingTest, ListsFromMemoryOfOneCommandAreOneDrawOfGl) {
    struct Case {
        const char* name;
        uint32_t padding; // vertices before and after the four a draw uses (those after are in its range)
        size_t commands, draws;
    };
    // 20 draws of ranges of 4000 + 4 vertices: 17 of them reach past 65536 vertices, so a command takes 16.
    const Case cases[] = {{"few vertices", 2, 1, 1}, {"ranges past 16 bits", 4000, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dev = Open(true);
        ASSERT_NE(dev, nullptr);
        if (!dev->MergesDraws())
            GTEST_SKIP() << "the GL cannot tell the draws of one command apart";
        const auto textures = Solids(*dev, 20);
        std::vector<Vertex3> vertices(2 * c.padding + 4, Vertex3{});
        std::memcpy(vertices.data() + c.padding, kSquare, sizeof kSquare);
        const uint16_t first = uint16_t(c.padding);
        const uint16_t indices[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                     uint16_t(first + 2), uint16_t(first + 1), uint16_t(first + 3)};
        const Vertex3 list[6] = {kSquare[0], kSquare[1], kSquare[2], kSquare[2], kSquare[1], kSquare[3]};

        Begin(*dev);
        Square(*dev, 24);
        const size_t commands = dev->Submissions(), draws = dev->DriverDraws();
        for (int i = 0; i < 20; ++i) {
            dev->SetTexture(0, textures[size_t(i)].get());
            dev->SetTransform(TransformType::World, Cell(i));
            ASSERT_EQ(dev->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, first, 4 + c.padding, 2, indices,
                                                  vertices.data(), sizeof(Vertex3)),
                      DeviceResult::Ok);
        }
        const size_t listed = dev->Submissions() - 1; // the square went out with the first of them
        dev->SetTexture(0, nullptr);
        for (int i = 20; i < 24; ++i) {
            dev->SetTransform(TransformType::World, Cell(i));
            ASSERT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, list, sizeof(Vertex3)), DeviceResult::Ok);
        }
        const std::vector<uint32_t> pixels = End(*dev);
        EXPECT_EQ(listed - commands + 1, c.commands) << "the last is sent by the next draw";
        EXPECT_EQ(dev->DriverDraws() - draws, 1 + c.draws + 1) << "the square, the indexed lists, the others";
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(At(pixels, i), Colour(i)) << i;
        for (int i = 20; i < 25; ++i)
            EXPECT_EQ(At(pixels, i), 0xFFFFFFFFu) << i;
    }
}

// Quads drawn as fans of four vertices from a buffer, as the terrain draws its cells: a run of them with
// the same texture and matrix is one GL draw, one with values of its own reads them.
TEST_F(GlBatchingTest, RunsOfQuadFansWithTheSameValuesAreOneDrawOfGl) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    if (!dev->MergesDraws())
        GTEST_SKIP() << "the GL cannot tell the draws of one command apart";
    // Cell i of the grid as a fan of four vertices (clockwise, so culling keeps it) at 4 i of the buffer.
    std::vector<Vertex3> quads;
    for (int i = 0; i < 25; ++i) {
        const Matrix4 m = Cell(i);
        for (int k : {0, 1, 3, 2}) {
            Vertex3 v = kSquare[k];
            v.x = v.x * m.m[0][0] + m.m[3][0];
            v.y = v.y * m.m[1][1] + m.m[3][1];
            quads.push_back(v);
        }
    }
    auto buffer = dev->CreateVertexBuffer(uint32_t(quads.size() * sizeof(Vertex3)));
    std::memcpy(buffer->Lock(0, 0), quads.data(), quads.size() * sizeof(Vertex3));
    buffer->Unlock();
    auto red = Solid(*dev, 0xFFFF0000), green = Solid(*dev, 0xFF00FF00);

    Begin(*dev);
    dev->SetRenderState(RenderState::CullMode, Cull::CCW);
    dev->SetStreamSource(buffer.get(), 0, sizeof(Vertex3));
    // Cells 0..9 red, 10 green, 11..19 red, drawn out of their order in the buffer.
    const int order[] = {3, 0, 1, 2, 4, 5, 6, 9, 8, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    Square(*dev, 24); // what the frame drew before goes out before the quads
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    const size_t draws = dev->DriverDraws();
    for (int cell : order) {
        dev->SetTexture(0, cell == 10 ? green.get() : red.get());
        ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleFan, uint32_t(4 * cell), 2), DeviceResult::Ok);
    }
    const std::vector<uint32_t> pixels = End(*dev);
    EXPECT_EQ(dev->DriverDraws() - draws, 1 + 3u) << "the square, then red, green and red";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(At(pixels, i), i == 10 ? 0xFF00FF00u : 0xFFFF0000u) << i;
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(At(pixels, i), kClear) << i;
}

// The same frame on a device that sends each draw on its own and gives each texture a GL texture of its
// own: textures of several sizes and formats, mipmaps, stages without textures, lighting with materials,
// blending, two texture stages, draws from buffers and from memory.
TEST_F(GlBatchingTest, ThePictureIsTheOneAPlainDeviceDraws) {
    const auto frame = [this](bool batching, size_t& commands) {
        auto dev = Open(batching);
        std::vector<uint32_t> pixels;
        if (!dev)
            return pixels;
        std::vector<std::unique_ptr<ITexture>> textures;
        for (int i = 0; i < 12; ++i) {
            const uint32_t side = i % 6 == 0 ? 8 : 4;
            auto t = dev->CreateTexture(side, side, i == 5 ? 0 : 1, i % 2 ? Format::A4R4G4B4 : Format::A8R8G8B8);
            for (uint32_t level = 0; level < t->LevelCount(); ++level) {
                LockedRect lr;
                EXPECT_TRUE(t->LockRect(level, lr));
                for (uint32_t y = 0; y < t->Height(level); ++y)
                    for (uint32_t x = 0; x < FormatPitch(t->GetFormat(), t->Width(level)); ++x)
                        lr.bits[y * lr.pitch + x] = uint8_t(31 * i + 7 * x + 13 * y + 50 * level);
                t->UnlockRect(level);
            }
            textures.push_back(std::move(t));
        }
        auto buffer = dev->CreateVertexBuffer(sizeof kSquare);
        std::memcpy(buffer->Lock(0, 0), kSquare, sizeof kSquare);
        buffer->Unlock();

        Begin(*dev);
        Light light;
        light.type = LightType::Directional;
        light.direction = {0.3f, -0.2f, 1};
        light.diffuse = {0.9f, 0.8f, 0.7f, 1};
        light.ambient = {0.2f, 0.2f, 0.3f, 1};
        dev->SetLight(0, light);
        dev->LightEnable(0, true);
        dev->SetSamplerState(0, SamplerState::MinFilter, TexFilter::Linear);
        dev->SetSamplerState(0, SamplerState::MagFilter, TexFilter::Linear);
        dev->SetSamplerState(0, SamplerState::MipFilter, TexFilter::Linear);
        for (int i = 0; i < 25; ++i) {
            dev->SetRenderState(RenderState::Lighting, i < 12);
            Material m;
            m.diffuse = {0.2f + 0.03f * float(i), 0.9f - 0.02f * float(i), 0.5f, 1};
            m.ambient = {0.4f, 0.4f, 0.4f, 1};
            dev->SetMaterial(m);
            dev->SetTexture(0, i % 7 == 3 ? nullptr : textures[size_t(i) % textures.size()].get());
            if (i == 9 || i == 10) {
                dev->SetTexture(1, textures[size_t(i + 1) % textures.size()].get());
                dev->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Add);
                dev->SetTextureStageState(1, TextureStageState::ColorArg1, TexArg::Texture);
                dev->SetTextureStageState(1, TextureStageState::ColorArg2, TexArg::Current);
            }
            dev->SetRenderState(RenderState::AlphaBlendEnable, i >= 18 && i <= 20);
            dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
            dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
            if (i == 15 || i == 16) {
                dev->SetTransform(TransformType::World, Cell(i));
                dev->SetStreamSource(buffer.get(), 0, sizeof(Vertex3));
                EXPECT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
            } else {
                Square(*dev, i, 0xC0FFFFFF - uint32_t(i) * 0x040302);
            }
            dev->SetTextureStageState(1, TextureStageState::ColorOp, TexOp::Disable);
            dev->SetTexture(1, nullptr);
        }
        const size_t before = dev->Submissions();
        pixels = End(*dev);
        commands = before;
        return pixels;
    };
    size_t batched = 0, plain = 0;
    const std::vector<uint32_t> expected = frame(false, plain);
    ASSERT_EQ(expected.size(), size_t(kSize) * kSize);
    EXPECT_EQ(frame(true, batched), expected);
    EXPECT_LT(batched, plain);
}

} // namespace

// A window of the interface: screen quads of textures of one size, each from a buffer of its own (as
// images draw) or as a fan from memory (as the kit's rectangles draw), between lists from memory (as texts
// draw), blended by source alpha, over a background. They go to GL as one draw but for the large quads of
// opaque texels and colours, which are drawn without blending; and the picture is the plain device's.
TEST_F(GlBatchingTest, AWindowsScreenQuadsAreOneDrawAndLargeOpaqueOnesBlendNothing) {
    constexpr uint32_t kSide = 128;
    struct Screen {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;
    const auto quad = [](float l, float t, float r, float b, uint32_t argb, std::array<Screen, 4>& v) {
        v = {Screen{l - 0.5f, t - 0.5f, 0, 1, argb, 0, 0}, Screen{r - 0.5f, t - 0.5f, 0, 1, argb, 1, 0},
             Screen{r - 0.5f, b - 0.5f, 0, 1, argb, 1, 1}, Screen{l - 0.5f, b - 0.5f, 0, 1, argb, 0, 1}};
    };
    struct Counts {
        size_t draws = 0, unblended = 0;
    };
    const auto frame = [&](bool batching, Counts& counts) {
        std::vector<uint32_t> pixels;
        auto dev = Open(batching, kSide);
        if (!dev)
            return pixels;
        // Opaque, half see-through and ramped textures of one size.
        std::vector<std::unique_ptr<ITexture>> textures;
        for (int i = 0; i < 3; ++i) {
            auto t = dev->CreateTexture(8, 8, 1, Format::A8R8G8B8);
            LockedRect lr;
            EXPECT_TRUE(t->LockRect(0, lr));
            for (uint32_t y = 0; y < 8; ++y)
                for (uint32_t x = 0; x < 8; ++x) {
                    const uint32_t alpha = i == 0 ? 0xFF : i == 1 ? 0x80 : 0x20 * x + 0x1F;
                    const uint32_t argb = alpha << 24 | (40 * x + 30 * uint32_t(i)) << 16 | (25 * y) << 8 | 0x60;
                    std::memcpy(lr.bits + y * lr.pitch + x * 4, &argb, 4);
                }
            t->UnlockRect(0);
            textures.push_back(std::move(t));
        }
        // Images: quads of buffers of their own.
        const struct {
            float l, t, r, b;
            uint32_t argb;
            int texture;
        } images[] = {{0, 0, 128, 128, 0xFFFFFFFF, 0},  // opaque over the whole target
                      {8, 8, 100, 60, 0xFFFFFFFF, 1},   // large, half see-through texels
                      {10, 66, 90, 122, 0xFFFFFFFF, 0}, // large and opaque
                      {20, 20, 40, 40, 0xFFFFFFFF, 0},  // opaque but small
                      {60, 66, 126, 126, 0xF0FFFFFF, 0}, // opaque texels in a colour of less alpha
                      {30, 80, 110, 100, 0xFFFF8040, 2}};
        std::vector<std::unique_ptr<IBuffer>> buffers;
        for (const auto& im : images) {
            std::array<Screen, 4> v;
            quad(im.l, im.t, im.r, im.b, im.argb, v);
            buffers.push_back(dev->CreateVertexBuffer(sizeof v));
            std::memcpy(buffers.back()->Lock(0, 0), v.data(), sizeof v);
            buffers.back()->Unlock();
        }
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF204060, 1.0f, 0);
        EXPECT_EQ(dev->BeginScene(), DeviceResult::Ok);
        dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
        dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
        dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
        dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
        dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
        dev->SetSamplerState(0, SamplerState::MinFilter, TexFilter::Point);
        dev->SetSamplerState(0, SamplerState::MagFilter, TexFilter::Point);
        dev->SetFVF(kScreenFvf);
        const size_t draws = dev->DriverDraws(), unblended = dev->UnblendedDraws();
        for (size_t i = 0; i < buffers.size(); ++i) {
            dev->SetTexture(0, textures[size_t(images[i].texture)].get());
            // Images take their alpha from the texture alone, texts and rectangles modulate it.
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
            dev->SetStreamSource(buffers[i].get(), 0, sizeof(Screen));
            EXPECT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), DeviceResult::Ok);
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
            // A rectangle as a fan and a "text" as a list from memory after each image.
            std::array<Screen, 4> v;
            quad(float(4 + 20 * i), 100, float(18 + 20 * i), 110, 0x90FFFFFF, v);
            EXPECT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v.data(), sizeof(Screen)), DeviceResult::Ok);
            quad(float(4 + 20 * i), 112, float(12 + 20 * i), 122, 0xFFFFFFFF, v);
            const Screen list[6] = {v[3], v[0], v[2], v[1], v[2], v[0]};
            EXPECT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, list, sizeof(Screen)), DeviceResult::Ok);
        }
        pixels = End(*dev);
        counts.draws = dev->DriverDraws() - draws;
        counts.unblended = dev->UnblendedDraws() - unblended;
        return pixels;
    };
    Counts plain, batched;
    const std::vector<uint32_t> expected = frame(false, plain);
    ASSERT_EQ(expected.size(), size_t(kSide) * kSide);
    EXPECT_EQ(frame(true, batched), expected);
    EXPECT_EQ(plain.unblended, 0u);
    EXPECT_EQ(batched.unblended, 2u) << "the two large opaque images";
    // Each large opaque image and the image of a colour of less alpha, whose alpha is the texture's alone
    // (another program), on their own, the rest in three runs between them.
    EXPECT_EQ(batched.draws, 6u);
    EXPECT_EQ(plain.draws, 3u * 6u) << "an image, a rectangle and a text six times";
}

// Texts on a page written while the frame draws (as glyphs are added), with untextured rectangles of the
// diffuse colour between them (as the windows' row backs and frames) and images drawn as strips: the page's
// array of its own keeps a white layer, the rectangles go as the texts' program sampling it, the strips as
// lists, and all of it is one draw of GL with the pixels of a plain device.
TEST_F(GlBatchingTest, UntexturedRectanglesBetweenTextsOfAPageWrittenInTheFrameJoinTheTexts) {
    constexpr uint32_t kSide = 64;
    struct Screen {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    struct Plain {
        float x, y, z, rhw;
        uint32_t color;
    };
    struct Counts {
        size_t commands = 0, programs = 0, binds = 0, draws = 0;
        bool merges = false;
    };
    const auto frame = [&](bool batching, Counts& counts) {
        std::vector<uint32_t> pixels;
        auto dev = Open(batching, kSide);
        if (!dev)
            return pixels;
        counts.merges = dev->MergesDraws();
        auto page = dev->CreateTexture(16, 16, 1, Format::A8R8G8B8);
        LockedRect lr;
        EXPECT_TRUE(page->LockRect(0, lr));
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                const uint32_t argb = (0x10u * x + 0x0F) << 24 | 0xFF << 16 | (0x10u * y) << 8 | 0x40;
                std::memcpy(lr.bits + y * lr.pitch + x * 4, &argb, 4);
            }
        page->UnlockRect(0);
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF204060, 1.0f, 0);
        EXPECT_EQ(dev->BeginScene(), DeviceResult::Ok);
        dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
        dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
        dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        dev->SetSamplerState(0, SamplerState::MinFilter, TexFilter::Point);
        dev->SetSamplerState(0, SamplerState::MagFilter, TexFilter::Point);
        const auto text = [&](float l, float t, uint32_t argb, bool strip = false) {
            dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::Modulate);
            dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Texture);
            dev->SetTextureStageState(0, TextureStageState::ColorArg2, TexArg::Diffuse);
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::Modulate);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Texture);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg2, TexArg::Diffuse);
            dev->SetTexture(0, page.get());
            dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
            const float r = l + 16, b = t + 16;
            const Screen v[6] = {{l - 0.5f, b - 0.5f, 0, 1, argb, 0, 1}, {l - 0.5f, t - 0.5f, 0, 1, argb, 0, 0},
                                 {r - 0.5f, b - 0.5f, 0, 1, argb, 1, 1}, {r - 0.5f, t - 0.5f, 0, 1, argb, 1, 0},
                                 {r - 0.5f, b - 0.5f, 0, 1, argb, 1, 1}, {l - 0.5f, t - 0.5f, 0, 1, argb, 0, 0}};
            if (strip) // an image as a strip: the first four vertices make the same two triangles
                EXPECT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Screen)), DeviceResult::Ok);
            else
                EXPECT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(Screen)), DeviceResult::Ok);
        };
        const auto rectangle = [&](float l, float t, float r, float b, uint32_t top, uint32_t bottom) {
            dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg1);
            dev->SetTextureStageState(0, TextureStageState::ColorArg1, TexArg::Diffuse);
            dev->SetTextureStageState(0, TextureStageState::AlphaOp, TexOp::SelectArg1);
            dev->SetTextureStageState(0, TextureStageState::AlphaArg1, TexArg::Diffuse);
            dev->SetTexture(0, nullptr);
            dev->SetFVF(Fvf::XyzRhw | Fvf::Diffuse);
            const Plain v[4] = {{l - 0.5f, t - 0.5f, 0, 1, top}, {r - 0.5f, t - 0.5f, 0, 1, top},
                                {r - 0.5f, b - 0.5f, 0, 1, bottom}, {l - 0.5f, b - 0.5f, 0, 1, bottom}};
            EXPECT_EQ(dev->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, v, sizeof(Plain)), DeviceResult::Ok);
        };
        text(2, 2, 0xFFFFFFFF);
        // A glyph added after the page was drawn with: the page moves to an array of its own.
        EXPECT_TRUE(page->LockRect(0, lr));
        std::memset(lr.bits, 0xFF, 4 * 4);
        page->UnlockRect(0);
        text(24, 2, 0xFFFFFFFF);
        const size_t commands = dev->Submissions(), programs = dev->ProgramChanges(), binds = dev->TextureBinds(),
                     draws = dev->DriverDraws();
        for (int row = 0; row < 3; ++row) {
            const float y = float(20 + 14 * row);
            rectangle(0, y, 64, y + 12, 0x60FFC080, 0xC0102030); // a see-through gradient row back
            text(float(4 + 10 * row), y - 2, 0xFFE0E0FF);
            rectangle(40, y + 2, 60, y + 6, 0xFF80FF40, 0xFF80FF40); // an opaque mark
            text(44, y, 0x80FFFFFF, true);
        }
        pixels = End(*dev);
        counts.commands = dev->Submissions() - commands;
        counts.programs = dev->ProgramChanges() - programs;
        counts.binds = dev->TextureBinds() - binds;
        counts.draws = dev->DriverDraws() - draws;
        return pixels;
    };
    Counts plain, batched;
    const std::vector<uint32_t> expected = frame(false, plain);
    ASSERT_EQ(expected.size(), size_t(kSide) * kSide);
    EXPECT_EQ(frame(true, batched), expected);
    EXPECT_GE(plain.programs, 6u) << "the plain device changes programs between rectangles and texts";
    EXPECT_EQ(batched.programs, 0u) << "the rectangles go as the texts' program";
    EXPECT_EQ(batched.binds, 0u) << "the white layer of the page's own array serves the rectangles";
    if (batched.merges) {
        EXPECT_EQ(batched.commands, 1u);
        EXPECT_EQ(batched.draws, 1u) << "the strips go as lists with the rest";
    }
}

// Draws that cannot share a command (each reads another buffer), each with its own world matrix and
// material, more of them than the stream of draw records holds: each draw shows its own values.
TEST_F(GlBatchingTest, DrawsOfTheirOwnKeepTheirValuesRoundAndRoundTheRecordStream) {
    auto dev = Open(true);
    ASSERT_NE(dev, nullptr);
    std::unique_ptr<IBuffer> buffers[2];
    for (auto& b : buffers) {
        b = dev->CreateVertexBuffer(sizeof kSquare);
        std::memcpy(b->Lock(0, 0), kSquare, sizeof kSquare);
        b->Unlock();
    }
    Begin(*dev);
    dev->SetRenderState(RenderState::Lighting, 1);
    dev->SetRenderState(RenderState::ColorVertex, 0);
    dev->SetTextureStageState(0, TextureStageState::ColorOp, TexOp::SelectArg2);
    Light light;
    light.type = LightType::Directional;
    light.direction = {0, 0, 1};
    light.diffuse = {1, 1, 1, 1};
    dev->SetLight(0, light);
    dev->LightEnable(0, true);
    const size_t commands = dev->Submissions();
    constexpr int kDraws = 30000; // about 5 MB of records
    for (int i = 0; i < kDraws; ++i) {
        Material m;
        const uint32_t c = Colour(i % 25 + i / 1000);
        m.diffuse = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f, 1};
        dev->SetMaterial(m);
        dev->SetTransform(TransformType::World, Cell(i % 25));
        dev->SetStreamSource(buffers[i % 2].get(), 0, sizeof(Vertex3));
        ASSERT_EQ(dev->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), DeviceResult::Ok);
    }
    const std::vector<uint32_t> pixels = End(*dev);
    EXPECT_EQ(dev->Submissions() - commands, size_t(kDraws));
    for (int cell = 0; cell < 25; ++cell) {
        const int last = kDraws - 25 + cell;
        EXPECT_EQ(At(pixels, cell), Colour(last % 25 + last / 1000)) << cell;
    }
}
