/*
 * Exercises the two loaders for audio files: one copies a whole WAV into an OpenAL buffer, the
 * other keeps the file mapped and records how to cut it into chunks. Each test writes a fixture to
 * a temp folder, loads it by full path and then reads the asset's public fields. Refused files are
 * checked beside accepted ones.
 */
#include "R4Base/audio/BufferedAudioAsset.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/files/FileReader.h"
#include "tests/R4Base/audio/AudioTestRig.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <filesystem>

using fixtures::WavDesc;
using fixtures::WavWriter;

TEST(AudioAsset, LoadersAcceptTheirExtensionsInAnyCase)
{
    AudioTestRig rig; // the buffered loader needs a current context
    const std::string wav = WavWriter::Canonical({1, 1, 22050, 16}, std::string(400, '\0'));
    const std::string mp3 = rig.ToneMp3("tone.mp3", 0.2);
    struct Case {
        const char* name;
        bool buffered;
        bool streamed;
    };
    // The .wave and .ogg files hold the same valid WAV bytes as a.wav, so only the name can be the
    // reason for their refusal.
    const Case cases[] = {
        {"a.wav", true, true}, {"b.WAV", true, true}, {"c.wave", false, false},
        {"d.ogg", false, false}, {"e.mp3", false, true}, {"f.MP3", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = (rig.Dir() / c.name).string();
        if (std::string(c.name).find("mp3") != std::string::npos || std::string(c.name).find("MP3") != std::string::npos) {
            if (mp3.empty())
                continue;
            std::filesystem::copy_file(mp3, path);
        } else {
            rig.Dir().WriteFile(c.name, wav);
        }
        BufferedAudioAsset buffered;
        EXPECT_EQ(buffered.Load(path), c.buffered);
        StreamedAudioAsset streamed;
        EXPECT_EQ(streamed.Load(path), c.streamed);
    }
    // Three characters are fewer than a dotted extension needs, so this name must be refused too.
    StreamedAudioAsset tooShort;
    EXPECT_FALSE(tooShort.Load("mp3"));
}

TEST(AudioAsset, BufferedWavFillsOneBufferWithThePcm)
{
    AudioTestRig rig;
    const auto path = rig.ToneWav("tone.wav", 0.5, 440, {1, 2, 22050, 16});
    BufferedAudioAsset asset;
    ASSERT_TRUE(asset.Load(path));
    EXPECT_EQ(asset.fileName, path);
    EXPECT_EQ(asset.alFormat, AL_FORMAT_STEREO16);
    EXPECT_EQ(asset.sampleRate, 22050);
    ASSERT_NE(asset.buffer, BufferedAudioAsset::NoBuffer);
    ALint size = 0, frequency = 0;
    alGetBufferi(asset.buffer, AL_SIZE, &size);
    alGetBufferi(asset.buffer, AL_FREQUENCY, &frequency);
    // Half a second at 22050 Hz is 11025 frames, each of 2 channels times 2 bytes.
    EXPECT_EQ(size, 11025 * 4);
    EXPECT_EQ(frequency, 22050);

    BufferedAudioAsset refused;
    // Format tag 3 means floating-point samples in a WAV header. The refusal must leave no buffer
    // behind.
    rig.Dir().WriteFile("float.wav", WavWriter::Canonical({3, 1, 22050, 16}, "abcd"));
    EXPECT_FALSE(refused.Load((rig.Dir() / "float.wav").string()));
    EXPECT_EQ(refused.buffer, BufferedAudioAsset::NoBuffer);
    EXPECT_FALSE(refused.Load((rig.Dir() / "missing.wav").string()));
}

TEST(AudioAsset, StreamedWavChunkIsAbout418Milliseconds)
{
    AudioTestRig rig;
    struct Case {
        WavDesc desc;
        std::int64_t chunk;
    };
    // 0.418 s at 22050 bytes per second is 9216.9, cut to 9216. At 176400 bytes per second it is
    // 73735.2, which drops to 73732, a whole number of 4-byte frames.
    const Case cases[] = {{{1, 1, 22050, 8}, 9216}, {{1, 2, 44100, 16}, 73732}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        const auto path = rig.ToneWav("s.wav", 0.1, 440, c.desc);
        StreamedAudioAsset asset;
        ASSERT_TRUE(asset.Load(path));
        EXPECT_EQ(asset.format, AudioFormat::Wav);
        EXPECT_EQ(asset.chunkSize.load(), c.chunk);
        EXPECT_EQ(asset.pcmOffset, 44);
        // The PCM pointer leads into the file's own data, so it is good only while the asset's
        // file stays open.
        EXPECT_EQ(asset.pcmData, asset.file->Data() + 44);
    }
}

TEST(AudioAsset, StreamedMp3IsMappedAndNotInspected)
{
    TempDir dir;
    dir.WriteFile("noise.mp3", "not an mp3 at all");
    StreamedAudioAsset asset;
    ASSERT_TRUE(asset.Load((dir / "noise.mp3").string()));
    EXPECT_EQ(asset.format, AudioFormat::Mp3);
    // The bytes are not MP3, so these are preset values, not ones read from the file. Chunk size
    // and PCM pointer stay unset at load.
    EXPECT_EQ(asset.alFormat, AL_FORMAT_STEREO16);
    EXPECT_EQ(asset.sampleRate, 44100);
    EXPECT_EQ(asset.chunkSize.load(), 0);
    EXPECT_EQ(asset.pcmData, nullptr);
    StreamedAudioAsset missing;
    EXPECT_FALSE(missing.Load((dir / "missing.mp3").string()));
}
