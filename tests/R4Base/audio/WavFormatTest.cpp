/*
 * Feeds WAV images built in memory to ParseWav and checks the OpenAL format, sample rate and PCM
 * place it returns, or that it refuses them. Accepted input is 8 or 16 bit PCM in mono or stereo,
 * with "fmt " before "data". The refusals cover wrong tags, unsupported formats, sizes that reach
 * past the end and truncated files, since the parser must trust no declared size.
 */
#include "R4Base/audio/WavFormat.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/fixtures/WavWriter.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>

using fixtures::WavDesc;
using fixtures::WavWriter;

namespace {

std::optional<WavInfo> Parse(const std::string& bytes)
{
    return ParseWav(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<std::int64_t>(bytes.size()));
}

// 64 bytes is a whole number of frames in each accepted layout (1, 2 or 4 bytes a frame), so
// dataSize comes back without rounding.
const std::string Pcm(64, '\x11');

} // namespace

TEST(WavFormat, AcceptedLayoutsGiveFormatRateAndPcmPlace)
{
    struct Case {
        const char* what;
        WavDesc desc;
        int alFormat;
    };
    const Case cases[] = {
        {"mono 8", {1, 1, 22050, 8}, AL_FORMAT_MONO8},
        {"mono 16", {1, 1, 44100, 16}, AL_FORMAT_MONO16},
        {"stereo 8", {1, 2, 11025, 8}, AL_FORMAT_STEREO8},
        {"stereo 16", {1, 2, 48000, 16}, AL_FORMAT_STEREO16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = Parse(WavWriter::Canonical(c.desc, Pcm));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->alFormat, c.alFormat);
        EXPECT_EQ(info->sampleRate, static_cast<int>(c.desc.sampleRate));
        // 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" header make 44.
        EXPECT_EQ(info->pcmOffset, 44);
        EXPECT_EQ(info->dataSize, 64);
    }
}

TEST(WavFormat, ChunkWalkFollowsTheDeclaredSizesWithoutPadBytes)
{
    const WavDesc desc{1, 1, 22050, 16};
    // A chunk of odd size 3 before "fmt ", and a LIST between "fmt " and "data".
    const auto bytes = WavWriter().Chunk("junk", "abc").Fmt(desc).Chunk("LIST", "INFOxxxx").Data(Pcm).Bytes();
    const auto info = Parse(bytes);
    ASSERT_TRUE(info);
    // RIFF header 12, junk 8 + 3, "fmt " 8 + 16, LIST 8 + 8 and the "data" header 8: the PCM
    // starts at 71. A pad byte after the odd chunk would make it 72.
    EXPECT_EQ(info->pcmOffset, 12 + 11 + 24 + 16 + 8);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(info->pcmOffset), 64), Pcm);
}

TEST(WavFormat, RefusedFiles)
{
    const WavDesc ok{1, 1, 22050, 16};
    const std::string canonical = WavWriter::Canonical(ok, Pcm);
    std::string notRiff = canonical;
    notRiff[0] = 'X';
    std::string notWave = canonical;
    notWave[8] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"shorter than 12 bytes", "RIFF\0\0\0\0WAV"},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"data before fmt", WavWriter().Data(Pcm).Fmt(ok).Bytes()},
        {"no data chunk", WavWriter().Fmt(ok).Chunk("LIST", "abcd").Bytes()},
        {"float samples", WavWriter::Canonical({3, 1, 22050, 16}, Pcm)},
        {"six channels", WavWriter::Canonical({1, 6, 22050, 16}, Pcm)},
        {"24 bits", WavWriter::Canonical({1, 2, 22050, 24}, Pcm)},
        {"data larger than the file", WavWriter().Fmt(ok).DataClaiming(65, Pcm).Bytes()},
        {"data size near 4 GiB", WavWriter().Fmt(ok).DataClaiming(0xfffffff8u, Pcm).Bytes()},
        {"chunk size that jumps past the end", WavWriter().Chunk("junk", "").Bytes() + std::string(40, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Parse(c.bytes));
    }
}

TEST(WavFormat, HugeChunkSizesDoNotWrapTheWalk)
{
    // A skipped chunk of 0xfffffff0 bytes must move the walk past the end (64-bit offsets), not
    // wrap it back into the header.
    fixtures::BinaryWriter w;
    // The junk header starts at 12, so the next chunk would be at 20 + 0xfffffff0 = 0x100000004.
    // Kept in 32 bits that becomes 4, inside the RIFF header.
    w.Bytes("RIFF").U32(0).Bytes("WAVE").Bytes("junk").U32(0xfffffff0u).Bytes(std::string(64, 'f'));
    EXPECT_FALSE(Parse(w.Data()));
    EXPECT_FALSE(ParseWav(nullptr, 100));
}

TEST(WavFormat, EveryTruncationOfAValidFileIsHandled)
{
    const auto bytes = WavWriter().Fmt({1, 2, 22050, 16}).Chunk("LIST", "x").Data(Pcm).Bytes();
    // "data" is the last chunk, so each cut loses part of a header or some PCM, and no shorter
    // prefix may parse.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Sized copies so a sanitizer sees any read past n.
        const std::string cut = bytes.substr(0, n);
        std::vector<std::byte> exact(cut.size());
        // An empty vector may give a null pointer, which memcpy must not be handed even for zero
        // bytes.
        if (!cut.empty())
            std::memcpy(exact.data(), cut.data(), cut.size());
        EXPECT_FALSE(ParseWav(exact.data(), static_cast<std::int64_t>(exact.size()))) << n;
    }
    EXPECT_TRUE(Parse(bytes));
}

TEST(WavFormat, PartialTrailingFrameIsLeftOut)
{
    // A 16-bit stereo frame is 4 bytes, so 10 bytes hold two frames and the last 2 bytes are
    // dropped.
    const auto info = Parse(WavWriter::Canonical({1, 2, 22050, 16}, std::string(10, '\x01')));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dataSize, 8);
}
