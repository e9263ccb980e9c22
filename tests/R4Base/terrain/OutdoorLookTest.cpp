// The look of an outdoor zone on the OpenGL device, rendered headless and read back with some
// tolerance: the sky's colour above the horizon, the ground in its colour map, and water over it.
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/sky/__SkyEvent.h"
#include "R4Base/terrain/CR4TerrainManager.h"
#include "R4Base/world/WorldHost.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/ScopedZonesTable.h"
#include "tests/support/WorldFiles.h"
#include "tools/fixtures/SkyWriter.h"
#include "tools/fixtures/TerrainWriter.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace wf::gfx;

namespace {

constexpr uint32_t kWidth = 128, kHeight = 96;
constexpr uint32_t kSky = 0xFF4070B0, kGround = 0xFF30A030, kWater = 0xFF2050C0;

fixtures::TextureDesc Solid(uint32_t argb, int size = 8)
{
    fixtures::TextureDesc s = fixtures::MakeTexture(size, size, 21, false);
    std::string& level = s.levels[0];
    for (std::size_t i = 0; i + 4 <= level.size(); i += 4)
        std::memcpy(level.data() + i, &argb, 4);
    return s;
}

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

} // namespace

TEST(OutdoorLook, SkyGroundAndWaterOnTheOpenGlDevice)
{
    std::string error;
    GlDeviceConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    cfg.hidden = true;
    auto dev = GlDevice::Create(cfg, &error);
    ASSERT_NE(dev, nullptr) << "no OpenGL device: " << error;
    EngineDevice = dev.get();
    EngineDeviceCaps = dev->GetCaps();
    dev->SetViewport({0, 0, kWidth, kHeight, 0, 1});
    {
        WorldFiles files;
        fixtures::TerrainDesc terrain = fixtures::MakeTerrain(33, [](int, int) { return 10.0f; });
        terrain.ponds.push_back(fixtures::MakePond(48, 10.5f, 40, 9, 9, 4, "pond.dxt"));
        terrain.ponds.back().waveHeight = 0.0f;
        files.Put("look.gtd", fixtures::BinaryWriter().Bytes(fixtures::WriteTerrain(terrain)));
        files.Put("look.gcm", fixtures::BinaryWriter().Bytes(fixtures::WriteTexture(Solid(kGround))));
        fixtures::SaveTexture(Solid(kWater), files.Dir() / "misc/river/pond.dxt");
        for (int i = 0; i < 32; ++i)
            fixtures::SaveTexture(Solid(0x99FFFFFF, 4), files.Dir() / fmt::format("misc/river/caust{:02}.dxt", i));
        fixtures::SkyDesc skyFile;
        skyFile.clouds.fill("clear.dxt"); // clouds without cover: the sky shows through
        fixtures::SaveTexture(Solid(0x00FFFFFF), files.Dir() / "clear.dxt");
        skyFile.events = {fixtures::SkyEventAt(SKYEVT_SKY, 0, 0, std::int32_t(kSky), 0, 0.0f)};
        files.Put("look.sky", fixtures::BinaryWriter().Bytes(fixtures::WriteSky(skyFile)));
        ScopedZonesTable zones{{{21, "look.gtd", "look.gcm", "", "", "look.sky", 0}}};
        WorldHost host;
        host.ownZone = [] { return 21; };
        const WorldHost saved = SetWorldHost(host);

        CR4TerrainManager world;
        world.InitZone(21);
        LookAt({64, 30, 10}, {64, 25, 70}, 512.0f);
        dev->SetRenderState(RenderState::FogEnable, 0);
        dev->SetRenderState(RenderState::Lighting, 0);
        world.Tick();
        world.Tick(); // the ponds' first wave step marks them active
        dev->Clear(ClearFlags::Target | ClearFlags::ZBuffer, world.GetSkyColour(), 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), DeviceResult::Ok);
        world.RenderSky();
        world.RenderTerrain();
        dev->EndScene();
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(dev->ReadBackBuffer(pixels));
        auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * kWidth + x]; };

        // Above the horizon band: the sky colour the frame was cleared with.
        const uint32_t sky = at(64, 2);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(Channel(sky, shift), Channel(kSky, shift), 3) << std::hex << sky;
        // Near ground beside the pond: the colour map.
        const uint32_t ground = at(4, kHeight - 4);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(Channel(ground, shift), Channel(kGround, shift), 4) << std::hex << ground;
        // The pond: its water over the ground, blended by the caustics' alpha.
        const uint32_t water = at(64, kHeight - 20);
        for (int shift : {16, 8, 0}) {
            const int expected = int(0.6f * Channel(kWater, shift) + 0.4f * Channel(kGround, shift));
            EXPECT_NEAR(Channel(water, shift), expected, 8) << std::hex << water;
        }
        SetWorldHost(saved);
    }
    EngineDevice = nullptr;
    CurrentCameraData = __CameraData::Default();
}
