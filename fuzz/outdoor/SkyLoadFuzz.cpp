// Hostile sky files: what loads runs through a day at speed, weather changes both ways, the game-time
// and time jumps the server can send, and the sky and weather passes.
#include "R4Base/files/FileReader.h"
#include "R4Base/log/Clock.h"
#include "R4Base/sky/CR4SkyMng.h"
#include "OutdoorFuzzSupport.h"

#include <cstdint>

namespace {
std::uint32_t g_ms = 0;
std::uint32_t FuzzClock() { return g_ms; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wf::gfx::RecordingDevice& device = outdoorfuzz::Device();
    SetTickMillisecondsSource(&FuzzClock);
    outdoorfuzz::LookAt({100, 20, 100}, {110, 25, 103});
    g_ms = 5000;
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return 0;
    CR4SkyMng sky;
    sky.Load(reader);
    sky.SetFixedHour(size % 3 == 0 ? int(size % 30) - 5 : 0);
    device.ClearLog();
    device.BeginScene();
    for (int step = 0; step < 40; ++step) {
        g_ms += 250000; // a little over a game hour a frame: the day wraps
        if (step == 5)
            sky.SetWeather(static_cast<std::uint8_t>(2 + size % 2), 20 + int(size % 81));
        if (step == 20)
            sky.SetWeather(1, 0);
        if (step == 30)
            sky.SetGameTime(-3, -14, 400, -30, 7000);
        sky.Tick();
        sky.RenderSky();
        sky.RenderWeather();
    }
    sky.SetTime(0xFFFFFFFFu);
    (void)sky.FindEventIndexAfter(86399, 1.0e30f);
    device.EndScene();
    SetTickMillisecondsSource(nullptr);
    return 0;
}
