/*
 * Queues blended primitives in the static manager, lets Render draw them on a recording device and
 * reads back the order, the states of each draw and what is left on the device. Records hold plain
 * pointers to vertices, textures and buffers, so whatever they point at has to live until Render,
 * which also empties the list. The remaining tests check the outline drawn around a screen
 * rectangle and the conversion between packed and float colours.
 */
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/primitive/__ColorValue.h"

#include "R4Base/engine/EngineGlobals.h"
#include "platform/device/RecordingDevice.h"

#include <gtest/gtest.h>

using namespace wf::gfx;

namespace {

// The layout has to agree with kFvf, position first and then the packed colour, because its size
// is handed over as the vertex stride.
struct V {
    float x, y, z;
    std::uint32_t color;
};
constexpr std::uint32_t kFvf = Fvf::Xyz | Fvf::Diffuse;

class AlphaPrimitiveTest : public ::testing::Test {
protected:
    // Sets the states that records without flags must show when drawn. The snapshot comes last so
    // that it includes them and can be compared after Render.
    void SetUp() override
    {
        EngineDevice = &dev;
        dev.BeginScene();
        dev.SetRenderState(RenderState::FogEnable, 1);
        dev.SetRenderState(RenderState::CullMode, Cull::CCW);
        dev.SetRenderState(RenderState::Lighting, 1);
        dev.SetRenderState(RenderState::ZWriteEnable, 1);
        dev.SetRenderState(RenderState::ZEnable, 1);
        dev.SetSamplerState(0, SamplerState::MipFilter, TexFilter::Linear);
        before = dev.CaptureState();
    }
    void TearDown() override
    {
        // The list is static and outlives the fixture, whose vertices and device its records would
        // still point at. Render needs the device, so it runs before the pointer is cleared.
        CR4AlphaPrimitiveManager::Render(); // leave nothing for the next test
        EngineDevice = nullptr;
    }

    // Queues one triangle, or gives null when the list is full. The record is reset before
    // filling, so no field depends on what the slot held before. Callers may change the returned
    // record until Render.
    __AlphaPrimitive* AddTriangle(float distance, std::uint32_t flags, std::uint32_t colour, ITexture* tex = nullptr)
    {
        __AlphaPrimitive* p = CR4AlphaPrimitiveManager::Add();
        if (!p)
            return nullptr;
        *p = __AlphaPrimitive{};
        p->fCameraDistance = distance;
        p->dwBlendSrc = Blend::SrcAlpha;
        p->dwBlendDest = Blend::One;
        p->dwRenderFlags = flags;
        p->pTexture = tex;
        p->dwFVF = kFvf;
        p->ePrimitiveType = static_cast<std::uint32_t>(PrimitiveType::TriangleList);
        p->nPrimitiveCount = 1;
        p->dwPrimitiveSize = sizeof(V);
        p->pVertices = tri;
        p->MtxWorld = __Matrix44::Identity();
        // The distance doubles as the x translation, which is how a test recognises the record in
        // the recorded draws.
        p->MtxWorld.m[3][0] = distance;
        tri[0].color = colour; // records share the vertices: draws are told apart by their world matrix
        return p;
    }

    RecordingDevice dev;
    DeviceState before;
    V tri[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
};

// Queued as 10, 20, 15 and expected as 20, 15, 10: blending needs the far ones drawn first,
// whatever the order of adding.
TEST_F(AlphaPrimitiveTest, DrawsFarToNearAndRestoresTheDevice)
{
    AddTriangle(10, 0, 1);
    AddTriangle(20, 0, 2);
    AddTriangle(15, 0, 3);
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(dev.Draws().size(), 3u);
    EXPECT_FLOAT_EQ(dev.Draws()[0].state.Get(TransformType::World).m[3][0], 20.0f);
    EXPECT_FLOAT_EQ(dev.Draws()[1].state.Get(TransformType::World).m[3][0], 15.0f);
    EXPECT_FLOAT_EQ(dev.Draws()[2].state.Get(TransformType::World).m[3][0], 10.0f);
    // Without flags the device states of before Render apply; blending is on with the record's factors.
    const DeviceState& s = dev.Draws()[0].state;
    EXPECT_EQ(s.Get(RenderState::FogEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::CullMode), Cull::CCW);
    EXPECT_EQ(s.Get(RenderState::Lighting), 1u);
    EXPECT_EQ(s.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::DestBlend), Blend::One);
    // Without a texture there is nothing to modulate with, so the colour comes from the vertices
    // alone.
    EXPECT_EQ(s.Get(0, TextureStageState::ColorOp), TexOp::SelectArg1);
    EXPECT_EQ(s.Get(0, TextureStageState::ColorArg1), TexArg::Diffuse);
    EXPECT_FLOAT_EQ(s.material.ambient.r, 0.5f);

    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 0);
    // Render changes states for each record, so code drawing afterwards relies on getting back the
    // ones it had set.
    const DeviceState after = dev.CaptureState();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.stages[0].states, before.stages[0].states);
    EXPECT_EQ(after.stages[0].samplers, before.stages[0].samplers);
    EXPECT_TRUE(dev.Misuses().empty());
}

// The record at distance 2 is drawn first with its flags and texture. The nearer one follows with
// diffuse alpha only, and its null texture shows that nothing carries over from the draw before.
TEST_F(AlphaPrimitiveTest, FlagsOverrideTheirStates)
{
    auto tex = dev.CreateTexture(4, 4, 1, Format::A8R8G8B8);
    AddTriangle(2, RF_NOTUSEFOG | RF_DOUBLESIDED | RF_NOTUSELIGHT | RF_NOTZWRITE | RF_NOTZBUFFER | RF_POINTSAMPLING |
                       RF_UV_CLAMP | RF_DIFFUSEALPHA,
                1, tex.get());
    AddTriangle(1, RF_DIFFUSEALPHA, 1);
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(dev.Draws().size(), 2u);
    const DeviceState& s = dev.Draws()[0].state;
    EXPECT_EQ(s.Get(RenderState::FogEnable), 0u);
    EXPECT_EQ(s.Get(RenderState::CullMode), Cull::None);
    EXPECT_EQ(s.Get(RenderState::Lighting), 0u);
    EXPECT_EQ(s.Get(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(s.Get(RenderState::ZEnable), ZBuffer::Off);
    EXPECT_EQ(s.Get(0, SamplerState::MipFilter), TexFilter::Point);
    EXPECT_EQ(s.Get(0, SamplerState::AddressU), TexAddress::Clamp);
    EXPECT_EQ(s.Get(0, TextureStageState::AlphaOp), TexOp::Modulate);
    EXPECT_EQ(s.Get(0, TextureStageState::ColorOp), TexOp::Modulate);
    EXPECT_EQ(s.stages[0].texture, tex.get());
    const DeviceState& u = dev.Draws()[1].state; // diffuse alpha without a texture
    EXPECT_EQ(u.Get(0, TextureStageState::AlphaOp), TexOp::SelectArg1);
    EXPECT_EQ(u.Get(0, TextureStageState::AlphaArg1), TexArg::Diffuse);
    EXPECT_EQ(u.stages[0].texture, nullptr);
}

// A full list refuses with null instead of dropping or overwriting records, and there is room
// again once Render has run.
TEST_F(AlphaPrimitiveTest, FullListAndEmptyPrimitives)
{
    for (int i = 0; i < CR4AlphaPrimitiveManager::MaxPrimitives; ++i)
        ASSERT_NE(AddTriangle(float(i), 0, 1), nullptr);
    EXPECT_EQ(CR4AlphaPrimitiveManager::Add(), nullptr);
    CR4AlphaPrimitiveManager::Render();
    EXPECT_EQ(dev.Draws().size(), std::size_t(CR4AlphaPrimitiveManager::MaxPrimitives));

    // Forgets the draws of the full list, so the final check sees only the second Render, where
    // counts of 0 and -3 must draw nothing.
    dev.ClearLog();
    AddTriangle(1, RF_NOTUSEFOG, 1)->nPrimitiveCount = 0;
    __AlphaPrimitive* negative = AddTriangle(2, 0, 1); // room again after Render
    ASSERT_NE(negative, nullptr);
    negative->nPrimitiveCount = -3;
    CR4AlphaPrimitiveManager::Render();
    EXPECT_TRUE(dev.Draws().empty());
}

TEST_F(AlphaPrimitiveTest, DrawsFromBuffersWithIndices)
{
    auto vb = dev.CreateVertexBuffer(4 * sizeof(V));
    auto ib = dev.CreateIndexBuffer(6 * 2);
    std::uint16_t* idx = static_cast<std::uint16_t*>(ib->Lock(0, 0));
    const std::uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    std::copy(quad, quad + 6, idx);
    ib->Unlock();
    __AlphaPrimitive* p = AddTriangle(1, 0, 1);
    // Switches the record from pVertices, which AddTriangle has also set, to the buffers. The
    // vertex buffer stays unfilled because only the number of corners is checked.
    p->bUseVB = true;
    p->pVB = vb.get();
    p->pIB = ib.get();
    p->nVertexCount = 4;
    p->nPrimitiveCount = 2;
    CR4AlphaPrimitiveManager::Render();
    ASSERT_EQ(dev.Draws().size(), 1u);
    // Two triangles read 2 * 3 = 6 corners through the indices, although the buffer holds 4
    // vertices.
    EXPECT_EQ(dev.Draws()[0].VertexCount(), 6u);
}

// The rectangle is given as left, top, right, bottom. A strip of four lines needs five points, the
// last repeating the first to close it. Depth testing and fog are off for the draw, and the device
// gets back its states and vertex format.
TEST_F(AlphaPrimitiveTest, ScreenRectLinesDrawAClosedStripOnTop)
{
    const std::int32_t rect[4] = {10, 20, 30, 40};
    DrawScreenRectLines(rect, 0x80FF0000);
    ASSERT_EQ(dev.Draws().size(), 1u);
    const RecordedDraw& d = dev.Draws()[0];
    EXPECT_EQ(d.type, PrimitiveType::LineStrip);
    ASSERT_EQ(d.VertexCount(), 5u);
    const float expect[5][2] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}, {10, 20}};
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(d.Position(i).x, expect[i][0]);
        EXPECT_FLOAT_EQ(d.Position(i).y, expect[i][1]);
        EXPECT_FLOAT_EQ(d.Position(i).z, 0.9f);
        EXPECT_EQ(d.Diffuse(i), 0x80FF0000u);
    }
    EXPECT_EQ(d.state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(d.state.Get(RenderState::FogEnable), 0u);
    EXPECT_EQ(dev.CaptureState().renderStates, before.renderStates);
    EXPECT_EQ(dev.GetFVF(), before.fvf);
}

TEST(ColorValue, ConvertsPackedColours)
{
    const __ColorValue c = ColorValueFromD3DCOLOR(0x80FF4000);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    // Each channel is multiplied by 255 and cut, not rounded: 0.999 gives 254.7 and so 0xFE, while
    // 0.2 gives 51, which is 0x33. Alpha goes into the top byte.
    struct Case {
        __ColorValue in;
        std::uint32_t out;
    } cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00},  // 127.5 truncates to 127
        {{0.999f, 0, 0, 0}, 0x00FE0000},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ColorValueToD3DCOLOR(k.in), k.out);
    // As the way back truncates, a channel landing just under its whole number would lose one;
    // these four bytes must come back unchanged.
    EXPECT_EQ(ColorValueToD3DCOLOR(ColorValueFromD3DCOLOR(0x12345678)), 0x12345678u);
}

} // namespace
