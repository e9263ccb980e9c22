/*
 * Drives a device that keeps its draws in memory and reads its log back: the draws with their
 * vertices and state, the refused calls, the clears and the counts of presents and resets. A draw
 * needs a vertex format, its sources and an open scene, so the tests set these up first and then
 * compare the log. Textures and buffers come from the device but belong to the test's pointers, so
 * the tests can destroy either side first.
 */
#include "platform/device/RecordingDevice.h"
#include "platform/device/MemoryBuffer.h"
#include "platform/device/MemoryTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace wf::gfx;

namespace {

// Twenty bytes without padding, in the order kScreenFvf declares: four floats of position, then
// the colour. The literal strides 20, 16 and 8 below are measured against this size.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
};
constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse;

} // namespace

TEST(RecordingDevice, RecordsResolvedVerticesAndTheStateOfEachDraw) {
    RecordingDevice dev;
    ScreenVertex v[4] = {{0, 0, 0, 1, 1}, {10, 0, 0, 1, 2}, {10, 10, 0, 1, 3}, {0, 10, 0, 1, 4}};
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(dev.BeginScene(), DeviceResult::Ok);
    dev.SetFVF(kScreenFvf);
    dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
    ASSERT_EQ(dev.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, idx, v, sizeof(ScreenVertex)),
              DeviceResult::Ok);
    // Changed after the draw so that a log which only pointed at the live state would show 0.
    dev.SetRenderState(RenderState::AlphaBlendEnable, 0);
    ASSERT_EQ(dev.EndScene(), DeviceResult::Ok);

    ASSERT_EQ(dev.Draws().size(), 1u);
    const RecordedDraw& d = dev.Draws()[0];
    ASSERT_EQ(d.VertexCount(), 6u);
    // The log holds one vertex per index, not the four source vertices, so vertices 0 and 2 appear
    // twice.
    const uint32_t colours[6] = {1, 2, 3, 1, 3, 4};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(d.Diffuse(i), colours[i]);
    EXPECT_FLOAT_EQ(d.Position(2).x, 10.0f);
    EXPECT_EQ(d.state.Get(RenderState::AlphaBlendEnable), 1u); // as at the draw, not as now
    EXPECT_TRUE(dev.Misuses().empty());
}

TEST(RecordingDevice, DrawsFromBuffersHonourOffsetsAndBaseVertex) {
    RecordingDevice dev;
    auto vb = dev.CreateVertexBuffer(8 * sizeof(ScreenVertex));
    auto ib = dev.CreateIndexBuffer(6 * 2);
    auto* pv = static_cast<ScreenVertex*>(vb->Lock(0, 0));
    ASSERT_NE(pv, nullptr);
    // The colour 100 + i names the vertex, so the log shows which one a draw fetched.
    for (uint32_t i = 0; i < 8; ++i)
        pv[i] = {float(i), 0, 0, 1, 100 + i};
    vb->Unlock();
    auto* pi = static_cast<uint16_t*>(ib->Lock(0, 0));
    // The nines lie outside the declared range of three vertices, so a draw that started at the
    // wrong index would be refused.
    const uint16_t idx[6] = {9, 9, 0, 1, 2, 9}; // the draw uses indices 2..4
    std::memcpy(pi, idx, sizeof idx);
    ib->Unlock();

    dev.BeginScene();
    dev.SetFVF(kScreenFvf);
    dev.SetStreamSource(vb.get(), sizeof(ScreenVertex), sizeof(ScreenVertex)); // skip vertex 0
    dev.SetIndices(ib.get());
    // Reads indices 2..4, which are 0, 1 and 2, and with offset and base fetches vertices 3, 4 and
    // 5: colours 103 to 105.
    ASSERT_EQ(dev.DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 3, 2, 1), DeviceResult::Ok);
    // Two lines take three vertices. Start 4 past the offset of one is vertex 5, so the strip ends
    // at vertex 7, the last in the buffer.
    ASSERT_EQ(dev.DrawPrimitive(PrimitiveType::LineStrip, 4, 2), DeviceResult::Ok);
    dev.EndScene();

    ASSERT_EQ(dev.Draws().size(), 2u);
    // Vertex = offset 1 + base 2 + index.
    EXPECT_EQ(dev.Draws()[0].Diffuse(0), 103u);
    EXPECT_EQ(dev.Draws()[0].Diffuse(2), 105u);
    ASSERT_EQ(dev.Draws()[1].VertexCount(), 3u);
    EXPECT_EQ(dev.Draws()[1].Diffuse(0), 105u);
    EXPECT_EQ(dev.Draws()[1].Diffuse(2), 107u);
}

TEST(RecordingDevice, RefusesDrawsThatBreakTheContract) {
    RecordingDevice dev;
    ScreenVertex v[3] = {};
    // With the range 0..2 the index 3 is too high; with the range 1..3 the index 0 is too low, so
    // one list tests both ends.
    const uint16_t badIdx[3] = {0, 1, 3};
    auto tex = dev.CreateTexture(4, 4, 1, Format::A8R8G8B8);
    auto vb = dev.CreateVertexBuffer(2 * sizeof(ScreenVertex));
    struct Case {
        const char* name;
        // Does the setup of its case and returns the result of the draw. The case that ends the
        // scene opens it again, because the cases after it need an open scene to fail for their
        // own reason.
        std::function<DeviceResult()> draw;
    } cases[] = {
        {"outside scene", [&] { dev.EndScene(); auto r = dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 20); dev.BeginScene(); return r; }},
        {"short stride", [&] { return dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 16); }},
        {"bad type", [&] { return dev.DrawPrimitiveUP(static_cast<PrimitiveType>(0), 1, v, 20); }},
        {"index beyond range", [&] { return dev.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, badIdx, v, 20); }},
        {"index below range", [&] { return dev.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 1, 3, 1, badIdx, v, 20); }},
        {"no stream", [&] { dev.SetStreamSource(nullptr, 0, 20); return dev.DrawPrimitive(PrimitiveType::TriangleList, 0, 1); }},
        {"past the buffer", [&] { dev.SetStreamSource(vb.get(), 0, 20); return dev.DrawPrimitive(PrimitiveType::TriangleList, 0, 1); }},
        {"locked texture", [&] {
             LockedRect lr;
             tex->LockRect(0, lr);
             dev.SetTexture(0, tex.get());
             auto r = dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 20);
             tex->UnlockRect(0);
             return r;
         }},
    };
    dev.BeginScene();
    dev.SetFVF(kScreenFvf);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t misuses = dev.Misuses().size();
        EXPECT_EQ(c.draw(), DeviceResult::InvalidCall);
        // Exactly one more: neither the setup calls nor a second check of the same draw may add an
        // entry.
        EXPECT_EQ(dev.Misuses().size(), misuses + 1);
    }
    EXPECT_TRUE(dev.Draws().empty());
    // A count of 0 is not an error and draws nothing.
    EXPECT_EQ(dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 0, v, 20), DeviceResult::Ok);
    EXPECT_TRUE(dev.Draws().empty());
    // The scene opened before the loop is still open, so a second begin is refused.
    EXPECT_EQ(dev.BeginScene(), DeviceResult::InvalidCall);
}

TEST(RecordingDevice, IndexBufferRangesAreCheckedFromWhatWasUnlocked) {
    RecordingDevice dev;
    constexpr uint32_t kIndices = 300; // several blocks of the summary and a cut one at the end
    // Room for 64 vertices keeps index 60 inside the buffer, so a refusal below comes from the
    // declared range alone.
    auto vb = dev.CreateVertexBuffer(64 * sizeof(ScreenVertex));
    auto ib = dev.CreateIndexBuffer(kIndices * 2);
    auto* pi = static_cast<uint16_t*>(ib->Lock(0, 0));
    for (uint32_t i = 0; i < kIndices; ++i)
        pi[i] = uint16_t(10 + i % 30); // 10..39
    ib->Unlock();
    // One index far out, in the middle of the third block, written by a partial lock.
    *static_cast<uint16_t*>(ib->Lock(150 * 2, 2)) = 60;
    // Unlocking these two bytes must bring what the checks know up to date; if 39 were still taken
    // as the maximum, the second case would pass.
    ib->Unlock();
    // A read-only lock changes nothing the checks know.
    ib->Lock(0, 0, LockFlags::ReadOnly);
    ib->Unlock();

    dev.BeginScene();
    dev.SetFVF(kScreenFvf);
    dev.SetStreamSource(vb.get(), 0, sizeof(ScreenVertex));
    dev.SetIndices(ib.get());
    struct Case {
        // The declared range is minIndex up to minIndex + numVertices - 1. Fifty triangles read
        // positions 0..149 with values 10..39, which 10 + 30 - 1 just covers; the 51st reads
        // position 150, whose 60 needs 51 vertices.
        uint32_t startIndex, triangles, minIndex, numVertices;
        bool ok;
    } cases[] = {
        {0, 50, 10, 30, true},    // indices 0..149, whole blocks and a cut one
        {0, 51, 10, 30, false},   // reaches index 150 (60)
        {0, 51, 10, 51, true},    // ... which the wider range allows
        {151, 49, 10, 30, true},  // from just after it to the end, a cut block on each side
        {3, 20, 11, 29, false},   // index 30 is 10, below the minimum
        {6, 1, 16, 3, true},      // one triangle: 16, 17, 18
        {6, 1, 16, 2, false},     // 18 is one past the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startIndex << "+" << c.triangles << " in " << c.minIndex << ".."
                                        << c.minIndex + c.numVertices);
        EXPECT_EQ(dev.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, c.minIndex, c.numVertices, c.startIndex,
                                           c.triangles),
                  c.ok ? DeviceResult::Ok : DeviceResult::InvalidCall);
    }
    dev.EndScene();
}

TEST(RecordingDevice, PreparedDrawsAreCheckedButNothingIsRecordedOrPresented) {
    RecordingDevice dev;
    ScreenVertex v[3] = {};
    dev.BeginPrepare();
    dev.Clear(ClearFlags::Target, 0xFF00FF00, 1.0f, 0);
    dev.BeginScene();
    dev.SetFVF(kScreenFvf);
    EXPECT_EQ(dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(ScreenVertex)), DeviceResult::Ok);
    // Stride 8 is too short for the 20-byte vertex: the draw is refused while preparing too, and
    // left out of the prepared count.
    EXPECT_EQ(dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 8), DeviceResult::InvalidCall);
    dev.EndScene();
    EXPECT_EQ(dev.Present(), DeviceResult::Ok);
    dev.EndPrepare();
    EXPECT_EQ(dev.PreparedDrawCount(), 1u);
    EXPECT_TRUE(dev.Draws().empty());
    EXPECT_TRUE(dev.Clears().empty());
    EXPECT_EQ(dev.PresentCount(), 0u);
    // The vertex format is not set again: the one set while preparing still holds, and the same
    // draw is now recorded.
    dev.BeginScene();
    EXPECT_EQ(dev.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(ScreenVertex)), DeviceResult::Ok);
    dev.EndScene();
    EXPECT_EQ(dev.Draws().size(), 1u);
}

TEST(RecordingDevice, StateSaveRestoresEverythingButDeadResources) {
    RecordingDevice dev;
    auto keep = dev.CreateTexture(4, 4, 1, Format::A8R8G8B8);
    auto dies = dev.CreateTexture(4, 4, 1, Format::A8R8G8B8);
    dev.SetTexture(0, keep.get());
    dev.SetTexture(1, dies.get());
    dev.SetRenderState(RenderState::FogEnable, 1);
    Light l;
    l.range = 40;
    dev.SetLight(3, l);
    dev.LightEnable(3, true);
    // Taken while both textures are bound, so it covers the one that is destroyed before the state
    // is applied.
    const DeviceState saved = dev.CaptureState();

    dev.SetRenderState(RenderState::FogEnable, 0);
    dev.LightEnable(3, false);
    dev.SetTexture(0, nullptr);
    dies.reset();
    EXPECT_EQ(dev.GetTexture(1), nullptr); // destroying unbinds

    // Stage 0 gets its living texture back; stage 1 stays empty, since binding the destroyed one
    // would leave a dangling pointer.
    dev.ApplyState(saved);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogEnable), 1u);
    EXPECT_TRUE(dev.GetLightEnable(3));
    EXPECT_FLOAT_EQ(dev.GetLight(3).range, 40.0f);
    EXPECT_EQ(dev.GetTexture(0), keep.get());
    EXPECT_EQ(dev.GetTexture(1), nullptr);
}

TEST(RecordingDevice, LostDeviceNeedsResetAndResetRestoresDefaults) {
    RecordingDevice dev;
    dev.SetRenderState(RenderState::Lighting, 0);
    // Asks for two lost answers from TestCooperativeLevel before DeviceNotReset, then for one
    // failing reset. The Present below uses up neither.
    dev.SimulateLostDevice(2, 1);
    EXPECT_EQ(dev.Present(), DeviceResult::DeviceLost);
    EXPECT_EQ(dev.TestCooperativeLevel(), DeviceResult::DeviceLost);
    EXPECT_EQ(dev.TestCooperativeLevel(), DeviceResult::DeviceLost);
    EXPECT_EQ(dev.TestCooperativeLevel(), DeviceResult::DeviceNotReset);
    EXPECT_NE(dev.Reset(PresentParams{}), DeviceResult::Ok); // one failed reset
    EXPECT_EQ(dev.Reset(PresentParams{}), DeviceResult::Ok);
    EXPECT_EQ(dev.Present(), DeviceResult::Ok);
    EXPECT_EQ(dev.GetRenderState(RenderState::Lighting), 1u);
    // The failed reset counts too.
    EXPECT_EQ(dev.ResetCount(), 2u);
}

TEST(MemoryTexture, LocksOneLevelAtATimeAndBuildsMips) {
    RecordingDevice dev;
    // A level count of 0 asks for the whole chain, down to 1x1.
    auto tex = dev.CreateTexture(4, 2, 0, Format::A8R8G8B8);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->LevelCount(), 3u); // 4x2, 2x1, 1x1
    LockedRect lr, other;
    ASSERT_TRUE(tex->LockRect(0, lr));
    EXPECT_FALSE(tex->LockRect(1, other));
    EXPECT_EQ(lr.pitch, 16u);
    const uint32_t px[8] = {0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF,
                            0xFF000000, 0xFF0000FF, 0x00FFFFFF, 0x00FFFFFF};
    std::memcpy(lr.bits, px, sizeof px);
    // Fails and leaves level 0 locked, as the successful unlock after it shows.
    EXPECT_FALSE(tex->UnlockRect(1));
    ASSERT_TRUE(tex->UnlockRect(0));
    ASSERT_TRUE(tex->GenerateMipSubLevels());
    const auto level1 = static_cast<MemoryTexture*>(tex.get())->DecodeLevel(1);
    ASSERT_EQ(level1.size(), 2u);
    // The sum 510 / 4 is 127.5, and the expected 0x80 shows that the average rounds up.
    EXPECT_EQ(level1[0], 0xFF000080u); // blue 0,255,0,255 averaged
    EXPECT_EQ(level1[1], 0x80FFFFFFu); // alpha 255,255,0,0 averaged
    EXPECT_FALSE(tex->LockRect(3, lr));
}

TEST(RecordingDevice, RefusesTexturesTheDeviceCannotMake) {
    RecordingDevice dev;
    dev.SetFormatSupported(Format::Dxt1, false);
    // Starts as Ok so that the InvalidCall below must come from the call.
    DeviceResult r = DeviceResult::Ok;
    EXPECT_EQ(dev.CreateTexture(64, 64, 1, Format::Dxt1, &r), nullptr);
    EXPECT_EQ(r, DeviceResult::InvalidCall);
    EXPECT_EQ(dev.CreateTexture(4096, 4, 1, Format::A8R8G8B8), nullptr);
    EXPECT_EQ(dev.CreateTexture(0, 4, 1, Format::A8R8G8B8), nullptr);
    EXPECT_NE(dev.CreateTexture(64, 64, 1, Format::Dxt5), nullptr);
}

// A texture or buffer that outlives its device no longer reaches it: it has no owner, its memory copy still
// locks, and it can be destroyed. A device made later at the same place is no owner of it either.
TEST(RecordingDevice, ResourcesThatOutliveTheDeviceAreLeftWithoutIt) {
    // Held by a pointer so that the device can go first, while tex and vb are still bound to it.
    auto dev = std::make_unique<RecordingDevice>();
    auto tex = dev->CreateTexture(4, 4, 1, Format::A8R8G8B8);
    auto vb = dev->CreateVertexBuffer(64);
    auto ib = dev->CreateIndexBuffer(12);
    dev->SetTexture(0, tex.get());
    dev->SetStreamSource(vb.get(), 0, 16);
    auto* memTex = static_cast<MemoryTexture*>(tex.get());
    auto* memVb = static_cast<MemoryBuffer*>(vb.get());
    ASSERT_EQ(memTex->Owner(), dev.get());
    dev.reset();
    EXPECT_EQ(memTex->Owner(), nullptr);
    EXPECT_EQ(memVb->Owner(), nullptr);
    LockedRect lr;
    ASSERT_TRUE(tex->LockRect(0, lr));
    std::memset(lr.bits, 0xFF, 4 * lr.pitch);
    EXPECT_TRUE(tex->UnlockRect(0));
    EXPECT_NE(vb->Lock(0, 16), nullptr);
    EXPECT_TRUE(vb->Unlock());
    dev = std::make_unique<RecordingDevice>();
    EXPECT_EQ(memTex->Owner(), nullptr);
    // Destroyed while the new device lives: this must reach neither that one nor the device that
    // is gone.
    tex.reset();
    vb.reset();
    ib.reset();
    EXPECT_EQ(dev->GetTexture(0), nullptr);
}
