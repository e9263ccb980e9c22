// Decoder throughput on a 3-minute generated MP3 (as a real-time factor), and the main thread's cost
// of creating and playing a cached effect (which only queues work for the audio worker).
#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/AudioThread.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "tools/fixtures/LameEncoder.h"
#include "tools/fixtures/WavWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Removes the bench's folder at exit; it keeps its own copy of the path.
struct BenchDirCleanup {
    std::filesystem::path path;
    ~BenchDirCleanup()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path BenchDir()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("wf-bench-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        static BenchDirCleanup cleanup{d};
        return d;
    }();
    return dir;
}

constexpr double Mp3Seconds = 180;

// A 3-minute stereo tone sweep encoded by lame once per run; empty when lame is missing.
const std::string& ThreeMinuteMp3()
{
    static const std::string path = []() -> std::string {
        const fixtures::WavDesc desc{1, 2, 44100, 16};
        const auto wav = BenchDir() / "long.wav";
        const auto mp3 = BenchDir() / "long.mp3";
        fixtures::WavWriter().Fmt(desc).Data(fixtures::SineTonePcm(desc, Mp3Seconds, 440)).SaveTo(wav);
        const bool ok = fixtures::EncodeMp3WithLame(WF_LAME_PATH, wav, mp3, 192);
        std::filesystem::remove(wav);
        return ok ? mp3.string() : std::string{};
    }();
    return path;
}

void BM_DecodeMp3(benchmark::State& state)
{
    const std::string& path = ThreeMinuteMp3();
    if (path.empty()) {
        state.SkipWithError("lame not available");
        return;
    }
    auto asset = std::make_shared<StreamedAudioAsset>();
    if (!asset->Load(path)) {
        state.SkipWithError("asset did not load");
        return;
    }
    double pcmBytes = 0;
    for (auto _ : state) {
        auto handle = std::make_shared<StreamedAudioHandle>();
        handle->OpenStream(asset);
        // Tick after tick as the decoder worker does, with the audio worker taking every chunk.
        while (!handle->endOfData) {
            handle->DecodeMp3Chunks();
            for (auto& c : handle->chunks)
                pcmBytes += c.size;
            handle->chunks.clear();
        }
    }
    const double audioSeconds = pcmBytes / 4 / 44100;
    state.counters["audio_s_per_iter"] = audioSeconds / static_cast<double>(state.iterations());
    // Seconds of audio decoded per second of wall time.
    state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateAndPlayCachedEffect(benchmark::State& state)
{
    const auto wav = BenchDir() / "hit.wav";
    const fixtures::WavDesc desc{1, 1, 22050, 16};
    fixtures::WavWriter().Fmt(desc).Data(fixtures::SineTonePcm(desc, 0.5, 880)).SaveTo(wav);
    CR4SndMgr mgr;
    mgr.UseSteppedWorkers(true);
    if (!mgr.InitLoopback(44100)) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    // One object keeps the asset cached, as a window's sound does in the game.
    CR4SndObj* keeper = mgr.CreateSound(wav.string(), SOUND_TYPE_2D);
    int n = 0;
    for (auto _ : state) {
        CR4SndObj* sound = mgr.CreateSound(wav.string(), SOUND_TYPE_2D);
        sound->Play(nullptr, 0, 0);
        state.PauseTiming();
        mgr.DeleteSound(sound);
        if (++n % 64 == 0)
            mgr.Worker()->Tick(0.02f); // the worker's side, off the clock
        state.ResumeTiming();
    }
    mgr.DeleteSound(keeper);
    mgr.Release();
}
BENCHMARK(BM_CreateAndPlayCachedEffect);

} // namespace
