#include "tests/R4Base/audio/AudioTestRig.h"

#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/AudioThread.h"
#include "tools/fixtures/LameEncoder.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The suite never needs a sound card: OpenAL Soft's null output, unless the caller chose another.
const bool NullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

} // namespace

// OpenAL Soft hands property updates to its mixer thread through its own lock-free queues, which
// ThreadSanitizer cannot see into (the library is not instrumented); its reports from inside the
// library are about that, not about this code.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libopenal.so.1\n";
}

AudioTestRig::AudioTestRig()
{
    m_mgr.UseSteppedWorkers(true);
    if (!m_mgr.InitLoopback(Rate))
        throw std::runtime_error("no OpenAL loopback device");
}

AudioTestRig::~AudioTestRig()
{
    m_mgr.Release();
}

AudioThread& AudioTestRig::Worker()
{
    return *m_mgr.Worker();
}

AudioDecoderThread& AudioTestRig::Decoder()
{
    return *m_mgr.Worker()->Decoder();
}

void AudioTestRig::Step(float dt)
{
    Decoder().Tick();
    Worker().Tick(dt);
}

std::vector<std::int16_t> AudioTestRig::Render(double seconds)
{
    static const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    const auto frames = static_cast<ALCsizei>(seconds * Rate);
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    render(m_mgr.Device(), out.data(), frames);
    return out;
}

std::vector<std::int16_t> AudioTestRig::PlayFor(double seconds, float dt)
{
    std::vector<std::int16_t> all;
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        Step(dt);
        auto part = Render(dt);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string AudioTestRig::ToneWav(const std::string& name, double seconds, double frequency, fixtures::WavDesc desc)
{
    const auto path = m_dir / name;
    fixtures::WavWriter().Fmt(desc).Data(fixtures::SineTonePcm(desc, seconds, frequency)).SaveTo(path);
    return path.string();
}

std::string AudioTestRig::ToneMp3(const std::string& name, double seconds, double frequency)
{
    const std::string lame = WF_LAME_PATH;
    if (lame.empty())
        return {};
    const auto wav = ToneWav(name + ".src.wav", seconds, frequency, {1, 2, Rate, 16});
    const auto mp3 = m_dir / name;
    return fixtures::EncodeMp3WithLame(lame, wav, mp3) ? mp3.string() : std::string{};
}

double ChannelRms(const std::vector<std::int16_t>& stereo, int channel)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2, ++n)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

double ZeroCrossingHz(const std::vector<std::int16_t>& stereo, int rate, int channel)
{
    // Sign changes between samples clearly away from zero, so dither on silence does not count.
    constexpr int Hysteresis = 200;
    std::size_t crossings = 0;
    int last = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const int v = stereo[f * 2 + static_cast<std::size_t>(channel)];
        const int sign = v > Hysteresis ? 1 : (v < -Hysteresis ? -1 : 0);
        if (sign != 0) {
            if (last != 0 && sign != last)
                ++crossings;
            last = sign;
        }
    }
    return frames ? static_cast<double>(crossings) / 2.0 / (static_cast<double>(frames) / rate) : 0.0;
}
