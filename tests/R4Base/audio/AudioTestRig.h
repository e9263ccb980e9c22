#pragma once
// A sound manager on an OpenAL Soft loopback device with stepped workers: a test moves time by
// stepping the decoder and audio ticks and by rendering the mix itself, so playback is
// deterministic and no sound card is needed. Also writes WAV and MP3 fixtures into a temp folder.
#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/AudioThread.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/WavWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioTestRig {
public:
    static constexpr int Rate = 44100;

    AudioTestRig();
    ~AudioTestRig();

    CR4SndMgr& Mgr() { return m_mgr; }
    AudioThread& Worker();
    AudioDecoderThread& Decoder();

    // One decoder tick, then one audio tick of dt seconds.
    void Step(float dt);
    // Renders seconds of the mix (interleaved 16-bit stereo); playback time advances by that much.
    std::vector<std::int16_t> Render(double seconds);
    // Alternates Render(dt) and Step(dt) for the given time.
    std::vector<std::int16_t> PlayFor(double seconds, float dt = 0.02f);

    // Writes a sine tone as a WAV below the temp folder and returns its full path.
    std::string ToneWav(const std::string& name, double seconds, double frequency = 440,
                        fixtures::WavDesc desc = {1, 1, Rate, 16});
    // The same tone encoded to MP3 by lame; empty when lame is not available.
    std::string ToneMp3(const std::string& name, double seconds, double frequency = 440);

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    CR4SndMgr m_mgr;
};

// Root mean square of one channel of interleaved stereo, 0..32767.
double ChannelRms(const std::vector<std::int16_t>& stereo, int channel = 0);
// Frequency estimated from the zero crossings of one channel.
double ZeroCrossingHz(const std::vector<std::int16_t>& stereo, int rate, int channel = 0);
