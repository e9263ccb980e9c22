#include "R4Base/sky/CR4SkyMng.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/log/Clock.h"
#include "R4Base/sky/CR4Cloud.h"
#include "R4Base/sky/CR4GERain.h"
#include "R4Base/sky/CR4GESnow.h"
#include "R4Base/sky/CR4Moon.h"
#include "R4Base/sky/CR4Sky.h"
#include "R4Base/sky/CR4Star.h"
#include "R4Base/sky/CR4Sun.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/fixtures/SkyWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wf::gfx;
using fixtures::SkyEventAt;

namespace {

std::uint32_t g_ms = 0;
std::uint32_t FakeClock() { return g_ms; }

class SkyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ms = 1000000;
        SetTickMillisecondsSource(&FakeClock);
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        device.SetViewport({0, 0, 800, 600, 0, 1});
        FrameTime = 0.05f;
        CR4Star::ResetClock();
        CR4Cloud::ResetClock();
        CR4Camera camera;
        camera.SetEyePos({100, 20, 100});
        camera.SetAtPos({110, 20, 100});
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.5f);
        camera.SetFar(512);
        camera.Tick();
        camera.Apply();
    }
    void TearDown() override
    {
        SetTickMillisecondsSource(nullptr);
        EngineDevice = nullptr;
        CurrentCameraData = __CameraData::Default();
    }

    // Loads the sky from its bytes, as the zone would from its file.
    void Load(const fixtures::SkyDesc& desc)
    {
        bytes = fixtures::WriteSky(desc);
        FileReader file;
        ASSERT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
        ASSERT_TRUE(sky.Load(file));
    }
    // Advances the game clock by game seconds (a tenth of a real second each) and ticks once.
    void Advance(std::uint32_t gameSeconds)
    {
        g_ms += gameSeconds * 100;
        sky.Tick();
    }

    RecordingDevice device;
    CR4SkyMng sky;
    std::string bytes;
    LogCapture log;
};

// A day: dark night sky, a morning fade to blue, an evening fade to red; lights and stars follow.
fixtures::SkyDesc Day()
{
    fixtures::SkyDesc s;
    s.events = {
        SkyEventAt(SKYEVT_SKY, 6, 0, 0xFF0000FF, 0, 100.0f, "morning"),
        SkyEventAt(SKYEVT_SKY, 18, 0, 0xFFFF0000, 0, 100.0f, "evening"),
        SkyEventAt(SKYEVT_SKY, 2, 0, 0xFF000010, 0, 0.0f, "night"),
        SkyEventAt(SKYEVT_LIGHT0, 7, 0, 0xFF808080, 0xFF202020, 10.0f),
        SkyEventAt(SKYEVT_LIGHT1, 7, 0, 0xFFFFFFFF, 0xFF404040, 10.0f),
        SkyEventAt(SKYEVT_STAR_COUNT, 19, 0, 150, 0, 60.0f),
        SkyEventAt(SKYEVT_STAR_COUNT, 5, 0, 0, 0, 0.0f),
        SkyEventAt(SKYEVT_CLOUD_TEXTURE, 8, 0, 2, 3, 0.0f),
        SkyEventAt(SKYEVT_SUN, 6, 30, 0xFFFFE0A0, 200, 0.0f),
    };
    return s;
}

} // namespace

TEST_F(SkyTest, LoadSortsTheDayAndSetsTenInTheMorning)
{
    Load(Day());
    ASSERT_EQ(sky.Events().size(), 9u);
    for (std::size_t i = 1; i < sky.Events().size(); ++i)
        EXPECT_LE(sky.Events()[i - 1].time, sky.Events()[i].time);
    EXPECT_EQ(sky.Now(), 36000u);
    EXPECT_EQ(sky.GetSkyColour(), 0xFF0000FFu); // the morning fade is over by 10:00
    EXPECT_EQ(sky.GetLightDiffuse(0), 0xFF808080u);
    EXPECT_EQ(sky.GetLightAmbient(1), 0xFF404040u);
    EXPECT_EQ(sky.GetLightDiffuse(3), 0u);
    EXPECT_EQ(sky.Stars()->VisibleCount(), 0);
    EXPECT_EQ(sky.Cloud()->Layer1(), 2);
    EXPECT_EQ(sky.Cloud()->Layer2(), 3);
    EXPECT_FLOAT_EQ(sky.Sun()->Part(0).size.Current(), 0.2f);
    EXPECT_FLOAT_EQ(sky.Sun()->Part(1).size.Current(), 0.25f);
    EXPECT_EQ(sky.Moon()->Phase(), 10);
    // 10:00 puts the sun 60 degrees up the eastern sky and the moon below the horizon.
    EXPECT_NEAR(sky.GetSunAngle(), (150.0f + 270.0f) * 0.017453292f, 1e-4f);
}

TEST_F(SkyTest, EventsFadeAsTheClockPassesThem)
{
    Load(Day());
    sky.SetTime(17 * 3600 + 59 * 60);
    Advance(120); // 18:01: the evening fade has run 6 of its 100 real seconds
    const std::uint32_t c = sky.GetSkyColour();
    EXPECT_GT((c >> 16) & 0xFF, 0x08u);
    EXPECT_LT((c >> 16) & 0xFF, 0x30u);
    for (int i = 0; i < 2000; ++i) // 100 s of frames
        Advance(1);
    EXPECT_EQ(sky.GetSkyColour(), 0xFFFF0000u);
    // The stars come out one at a time after 19:00.
    sky.SetTime(19 * 3600 + 1);
    Advance(0);
    EXPECT_EQ(sky.Stars()->TargetCount(), 150);
    EXPECT_GT(sky.Stars()->SecondsPerStar(), 0.0f);
    EXPECT_LT(sky.Stars()->VisibleCount(), 150);
}

TEST_F(SkyTest, SetTimeStartsAFadePartWayAfterTheOneBeforeIt)
{
    Load(Day());
    sky.SetTime(18 * 3600 + 500); // 50 real seconds into the 100-second evening fade
    EXPECT_NEAR(sky.Sky()->SkyColor().Progress(), 0.5f, 1e-4f);
    EXPECT_EQ(sky.Sky()->SkyColor().Start(), 0xFF0000FFu); // the morning's blue applied wholly first
    EXPECT_EQ(sky.Sky()->SkyColor().Target(), 0xFFFF0000u);
}

TEST_F(SkyTest, MidnightRestartsTheDayAndTurnsTheMoon)
{
    Load(Day());
    sky.SetGameTime(1203, 2, 29, 23, 59);
    EXPECT_EQ(sky.Moon()->Phase(), (2 * 30 + 29) % 24);
    Advance(120);
    EXPECT_EQ(sky.Now(), 60u); // 00:01, without a jump
    EXPECT_EQ(sky.Day(), 30);
    EXPECT_EQ(sky.Moon()->Phase(), (2 * 30 + 30) % 24);
    Advance(86400);
    EXPECT_EQ(sky.Day(), 0);
    EXPECT_EQ(sky.Month(), 3);
    // A negative date from the server wraps the phase instead of leaving the atlas.
    sky.SetGameTime(0, -1, 0, 12, 0);
    EXPECT_EQ(sky.Moon()->Phase(), 24 - 30 % 24);
}

TEST_F(SkyTest, FindsEventsCyclicallyAndAfterAMoment)
{
    Load(Day());
    const auto& ev = sky.Events();
    const int last = static_cast<int>(ev.size()) - 1;
    // Search backward from the start wraps to the end of the day.
    EXPECT_EQ(ev[static_cast<std::size_t>(sky.FindPrevEvent(SKYEVT_SKY, 0))].name, "evening");
    EXPECT_EQ(ev[static_cast<std::size_t>(sky.FindPrevEvent(SKYEVT_SKY, 1))].name, "night");
    EXPECT_EQ(sky.FindPrevEvent(SKYEVT_MOON_PHASE, 3), -1);
    sky.SetTime(0);
    EXPECT_EQ(sky.FindEventIndexAfter(23 * 3600, 0.0f), last); // past every event
    EXPECT_EQ(ev[static_cast<std::size_t>(sky.FindEventIndexAfter(6 * 3600, 1.0f))].time, 6 * 3600 + 1800);
    EXPECT_EQ(sky.FindEventIndexAfter(86000, 800.0f), 1); // past midnight: from the start, 02:06:40
}

TEST_F(SkyTest, RainDimsTheSkyAndHoldsTheDayBackUntilItClears)
{
    Load(Day());
    const std::uint32_t before = sky.GetSkyColour();
    sky.SetWeather(CR4SkyMng::WEATHER_RAIN, 100);
    ASSERT_NE(sky.Rain(), nullptr);
    EXPECT_TRUE(sky.Rain()->Active());
    EXPECT_EQ(sky.WeatherCellSize(), 20.0f);
    EXPECT_EQ(sky.Rain()->VertexCount(), 2 * static_cast<int>(20.0f * 20.0f * 20.0f * 0.03f));
    ASSERT_EQ(sky.WeatherEvents().size(), 11u);
    EXPECT_EQ(sky.WeatherEvents()[0].name, "CloudTex"); // at once, the others 10 game seconds later
    EXPECT_EQ(sky.WeatherEvents()[0].value1, 5);
    for (int i = 0; i < 600; ++i)
        Advance(1);
    EXPECT_TRUE(sky.WeatherEvents().empty());
    const std::uint32_t dim = sky.GetSkyColour();
    EXPECT_EQ(dim & 0xFF, std::uint32_t((before & 0xFF) / 255.0f * 0.5f * 255.0f)); // w = 0.5 at 100 %
    EXPECT_EQ(sky.Sun()->Part(0).color.Current(), 0xFF000000u);
    EXPECT_EQ(sky.Cloud()->Layer2(), 4);
    // Cells of 20 around the camera at (100, 100): cell 5, centres 90, 110, 130.
    EXPECT_EQ(sky.WeatherPositions()[0].x, 90.0f);
    EXPECT_EQ(sky.WeatherPositions()[8].z, 130.0f);

    // The day's look is held back during rain; its lights still follow.
    sky.SetTime(17 * 3600 + 59 * 60);
    Advance(1200);
    EXPECT_EQ(sky.GetSkyColour() & 0xFF0000, 0u);

    // Snow requested while raining changes only the stored kind.
    sky.SetWeather(CR4SkyMng::WEATHER_SNOW, 50);
    EXPECT_EQ(sky.WeatherKind(), CR4SkyMng::WEATHER_SNOW);
    EXPECT_EQ(sky.Snow(), nullptr);

    // Clear: the rain fades out over 3 s and is then deleted.
    sky.SetWeather(CR4SkyMng::WEATHER_CLEAR, 0);
    EXPECT_EQ(sky.WeatherEvents().size(), 11u);
    EXPECT_EQ(sky.Rain()->FadeState(), -1);
    for (int i = 0; i < 70 && sky.Rain(); ++i)
        Advance(0);
    EXPECT_EQ(sky.Rain(), nullptr);
}

TEST_F(SkyTest, ASkyWithoutItsFileSurvivesWeatherTimeAndFrames)
{
    EXPECT_FALSE(sky.LoadFromFile("no such sky.sky"));
    EXPECT_EQ(sky.GetSkyColour(), 0u);
    EXPECT_EQ(sky.GetLightDiffuse(0), 0u);
    EXPECT_EQ(sky.GetSunAngle(), 0.0f);
    sky.SetGameTime(1, 1, 1, 12, 0);
    sky.SetWeather(CR4SkyMng::WEATHER_SNOW, 60);
    ASSERT_NE(sky.Snow(), nullptr);
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    for (int i = 0; i < 5; ++i) {
        Advance(10);
        sky.RenderSky();
        sky.RenderWeather();
    }
    device.EndScene();
    EXPECT_TRUE(device.Misuses().empty());
    sky.SetWeather(CR4SkyMng::WEATHER_CLEAR, 0);
    EXPECT_EQ(sky.WeatherEvents()[0].value1, -1); // no file events to go back to
}

TEST_F(SkyTest, OddEventsAreHarmless)
{
    fixtures::SkyDesc s;
    s.events = {SkyEventAt(13, 9, 0, 1, 2, 5.0f),                   // unknown type
                SkyEventAt(SKYEVT_CLOUD_TEXTURE, 9, 0, 9, -4, 5.0f), // textures outside 0..5
                SkyEventAt(SKYEVT_FOG, 9, 0, 0xFF123456, 0, 0.0f),   // a fade of length 0
                SkyEventAt(SKYEVT_MOON_PHASE, 9, 30, 0, 0, 0.0f)};
    Load(s);
    EXPECT_EQ(sky.GetFogColour(), 0xFF123456u);
    EXPECT_EQ(sky.Cloud()->Layer1(), 0);
    EXPECT_EQ(sky.Cloud()->Layer2(), 1);
    sky.SetTime(9 * 3600 + 29 * 60);
    Advance(120);
    EXPECT_EQ(sky.Moon()->Phase(), 11);

    // A file that ends inside its events keeps what it read; strings longer than the file read as empty.
    std::string cut = fixtures::WriteSky(Day());
    cut.resize(cut.size() - 30);
    FileReader file;
    ASSERT_TRUE(file.OpenMemory(cut.data(), cut.size()));
    ASSERT_TRUE(sky.Load(file));
    EXPECT_EQ(sky.Events().size(), 8u); // the ninth is cut off whole
    std::string huge = fixtures::BinaryWriter().I32(0x7FFFFFF0).Data() + "abc";
    ASSERT_TRUE(file.OpenMemory(huge.data(), huge.size()));
    ASSERT_TRUE(sky.Load(file));
    EXPECT_TRUE(sky.Events().empty());
}

TEST_F(SkyTest, TheSkyPassDrawsBandStarsMoonSunAndCloudsAroundTheEye)
{
    Load(Day());
    sky.SetTime(19 * 3600 + 1800); // the sun down
    sky.SetFixedHour(7);           // but a fixed hour puts it 15 degrees up in the east
    Advance(0);
    sky.Stars()->SetCount(30);
    const DeviceState before = device.State();
    ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
    sky.RenderSky();
    device.EndScene();
    const auto& draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u + 1u + 3u + 2u); // band, stars, sun parts, cloud layers (the moon is down)
    EXPECT_EQ(draws[0].fvf, 0x042u);
    EXPECT_EQ(draws[0].state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(draws[0].state.Get(TransformType::View).m[3][0], 0.0f); // the view does not move
    EXPECT_EQ(draws[2].type, PrimitiveType::PointList);
    EXPECT_EQ(draws[2].primCount, 30u);
    EXPECT_EQ(draws[3].state.Get(RenderState::DestBlend), Blend::One);
    // The sun stands straight ahead of a camera looking east, above the middle of the screen.
    EXPECT_NEAR((draws[3].Position(0).x + draws[3].Position(2).x) / 2, 400.0f, 1.0f);
    EXPECT_LT(draws[3].Position(0).y, 300.0f);
    EXPECT_EQ(draws[7].fvf, 0x242u);
    EXPECT_EQ(draws[7].state.Get(0, TextureStageState::TexCoordIndex), 1u);
    const DeviceState& after = device.State();
    EXPECT_EQ(after.Get(RenderState::ZEnable), before.Get(RenderState::ZEnable));
    EXPECT_EQ(after.Get(0, TextureStageState::AlphaOp), before.Get(0, TextureStageState::AlphaOp));
    EXPECT_EQ(after.Get(TransformType::View), before.Get(TransformType::View));
}
