// The decoder worker's work on streamed handles: WAV copying and MP3 decoding into chunks, end
// markers, looping and the 8-chunk cap, stepped without threads.
#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "R4Base/files/FileReader.h"
#include "tests/R4Base/audio/AudioTestRig.h"
#include "tools/fixtures/WavWriter.h"

#include <gtest/gtest.h>

using fixtures::WavDesc;
using fixtures::WavWriter;

namespace {

// An asset and the stream handle opened on it, ready to be filled by hand. A failed load or open
// throws, because a constructor cannot use the ASSERT macros. Looping is set after opening, so it
// must be in place before the first fill.
struct Stream {
    std::shared_ptr<StreamedAudioAsset> asset = std::make_shared<StreamedAudioAsset>();
    std::shared_ptr<StreamedAudioHandle> handle = std::make_shared<StreamedAudioHandle>();

    explicit Stream(const std::string& path, bool looping = false)
    {
        if (!asset->Load(path) || !handle->OpenStream(asset))
            throw std::runtime_error("stream did not open: " + path);
        handle->settings->looping = looping;
    }
    // The queued chunks' bytes up to the first end marker, and whether one was found.
    std::pair<std::string, int> Drain()
    {
        // Walks the whole queue: a chunk of size 0 counts as a marker, and the bytes of the others
        // are joined in queue order. The queue is empty afterwards, so a later check sees just
        // what was produced since.
        std::string bytes;
        int markers = 0;
        for (auto& c : handle->chunks) {
            if (c.size == 0)
                ++markers;
            else
                bytes.append(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::size_t>(c.size));
        }
        handle->chunks.clear();
        return {bytes, markers};
    }
};

// Test bytes that run 3, 10, 17 and so on, wrapping at 256. The step of 7 is odd, so the pattern
// repeats only after 256 bytes and a chunk copied from the wrong offset shows up in the
// comparison.
std::string Pcm(std::size_t n)
{
    std::string pcm(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        pcm[i] = static_cast<char>(i * 7 + 3);
    return pcm;
}

} // namespace

TEST(AudioDecoder, WavStreamCopiesOnlyThePcmThenOneEndMarker)
{
    TempDir dir;
    // 8-bit mono at 100 Hz: chunks of 41 bytes. A LIST chunk after "data" must never be streamed.
    const std::string pcm = Pcm(100);
    WavWriter().Fmt({1, 1, 100, 8}).Data(pcm).Chunk("LIST", std::string(50, 'L')).SaveTo(dir / "a.wav");
    Stream s((dir / "a.wav").string());
    // One second is 100 bytes here, so about 0.418 s gives 41.8, cut to 41.
    EXPECT_EQ(s.asset->chunkSize.load(), 41);

    s.handle->Prefill(); // 41 + 41 + 18 bytes, then the marker
    ASSERT_EQ(s.handle->chunks.size(), 4u);
    auto [bytes, markers] = s.Drain();
    EXPECT_EQ(bytes, pcm);
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(s.handle->endOfData);

    for (int tick = 0; tick < 3; ++tick)
        s.handle->CopyWavChunks();
    EXPECT_TRUE(s.handle->chunks.empty()) << "an ended stream produces nothing more";

    // Rewinding goes to the first PCM byte, after the 44 header bytes, not to the start of the
    // file. Otherwise the header would be played as sound.
    s.handle->Rewind();
    EXPECT_EQ(s.handle->readState.position, 44);
}

TEST(AudioDecoder, LoopingWavRewindsAfterItsMarkerAndQueuesAtMostEight)
{
    TempDir dir;
    const std::string pcm = Pcm(100);
    WavWriter().Fmt({1, 1, 100, 8}).Data(pcm).SaveTo(dir / "loop.wav");
    Stream s((dir / "loop.wav").string(), true);

    s.handle->Prefill(); // 3 chunks, the marker, rewind, return
    ASSERT_EQ(s.handle->chunks.size(), 4u);
    EXPECT_EQ(s.handle->chunks.back().size, 0);
    EXPECT_FALSE(s.handle->endOfData);
    // The marker takes a place in the queue like any chunk: 4 entries are waiting, and 41, 41, 18
    // and the marker bring them to 8.
    s.handle->CopyWavChunks(); // from the start again: 4 more, up to the cap
    ASSERT_EQ(s.handle->chunks.size(), StreamedAudioHandle::MaxQueuedChunks);
    // Entry 4 is the first one after the marker, so it must repeat the opening 41 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.handle->chunks[4].bytes.data()), 41), pcm.substr(0, 41));
    // With the queue full, a further call adds nothing.
    s.handle->CopyWavChunks();
    EXPECT_EQ(s.handle->chunks.size(), StreamedAudioHandle::MaxQueuedChunks);
}

TEST(AudioDecoder, Mp3DecodesTheWholeToneAndLoopsWithinOneCall)
{
    AudioTestRig rig;
    const auto path = rig.ToneMp3("tone.mp3", 0.5);
    if (path.empty())
        GTEST_SKIP() << "lame not available";
    Stream s(path, true);
    EXPECT_GT(s.asset->chunkSize.load(), 0);

    // Decode passes until the first end marker; the same call goes on from the start.
    std::string first;
    // Zero means not found yet. The stored value is one more than the byte count, so even a marker
    // ahead of all sound would count as found.
    std::size_t markerAt = 0;
    // The limit of 50 calls ends the test with a failure if no marker ever comes.
    for (int call = 0; call < 50 && markerAt == 0; ++call) {
        s.handle->DecodeMp3Chunks();
        for (std::size_t i = 0; i < s.handle->chunks.size(); ++i) {
            if (s.handle->chunks[i].size == 0) {
                markerAt = first.size() + 1;
                ASSERT_LT(i + 1, s.handle->chunks.size()) << "decoding goes on after the marker";
                break;
            }
            first.append(reinterpret_cast<const char*>(s.handle->chunks[i].bytes.data()),
                         static_cast<std::size_t>(s.handle->chunks[i].size));
        }
        // Emptying the queue makes room for the next call to decode more. Its bytes are already in
        // first, so nothing is lost.
        if (markerAt == 0)
            s.handle->chunks.clear();
    }
    ASSERT_NE(markerAt, 0u);
    // 0.5 s of 16-bit stereo at 44100 Hz, give or take the encoder's padding.
    EXPECT_NEAR(static_cast<double>(first.size()) / 4 / 44100, 0.5, 0.08);
    // A looping stream passes its end marker without being marked as ended.
    EXPECT_FALSE(s.handle->endOfData);
}

TEST(AudioDecoder, HostileMp3BytesGiveNoChunksAndNoCrash)
{
    TempDir dir;
    std::string junk = "ID3\x04\x00\x00\x7f\x7f\x7f\x7f";
    junk += std::string("\xff\xfb\x90\x00", 4) + std::string(300, '\xaa');
    junk += std::string("\xff\xe3\x18\xc4", 4) + std::string(7, '\x00');
    dir.WriteFile("junk.mp3", junk);
    auto asset = std::make_shared<StreamedAudioAsset>();
    ASSERT_TRUE(asset->Load((dir / "junk.mp3").string()));
    auto handle = std::make_shared<StreamedAudioHandle>();
    if (!handle->OpenStream(asset))
        return; // refused at play: nothing to decode
    for (int i = 0; i < 4; ++i)
        handle->DecodeMp3Chunks();
    // Both outcomes are accepted: the stream is refused on opening, or four decode calls yield
    // little. Markers add 0 to this sum.
    std::size_t payload = 0;
    for (auto& c : handle->chunks)
        payload += static_cast<std::size_t>(c.size);
    EXPECT_LT(payload, 4096u);
    EXPECT_LE(handle->chunks.size(), StreamedAudioHandle::MaxQueuedChunks);
}

TEST(AudioDecoder, WorkerTopsUpRegisteredHandlesAndForgetsRemovedOnes)
{
    TempDir dir;
    WavWriter().Fmt({1, 1, 100, 8}).Data(Pcm(1000)).SaveTo(dir / "long.wav");
    Stream s((dir / "long.wav").string());
    // No device is opened in this test, so a plain number serves as the source. It goes back to -1
    // at the end, the value that a handle without a source carries.
    s.handle->source = 5;
    AudioDecoderThread decoder;
    // The worker is driven by hand: a request is posted, then one tick handles it and fills the
    // queue. The 1000 bytes make 24 full chunks and a rest, so the 10 chunks used here never reach
    // the end marker.
    decoder.Post({s.handle, DecoderRequestKind::Add});
    decoder.Tick();
    EXPECT_EQ(decoder.RegisteredCount(), 1u);
    EXPECT_EQ(s.handle->chunks.size(), 8u);
    // Taking two chunks off the front plays the part of the consumer; the next tick must replace
    // exactly those two.
    s.handle->chunks.pop_front();
    s.handle->chunks.pop_front();
    decoder.Tick();
    EXPECT_EQ(s.handle->chunks.size(), 8u);

    decoder.Post({s.handle, DecoderRequestKind::Remove});
    decoder.Tick();
    EXPECT_EQ(decoder.RegisteredCount(), 0u);
    EXPECT_TRUE(s.handle->chunks.empty());
    s.handle->source = -1;
}
