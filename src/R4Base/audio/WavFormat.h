#pragma once
// The subset of RIFF/WAVE the engine plays: uncompressed PCM, mono or stereo, 8 or 16 bits.
#include <cstddef>
#include <cstdint>
#include <optional>

struct WavInfo {
    int alFormat = -1; // AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    // Offset of the first PCM byte from the start of the file.
    std::int64_t pcmOffset = 0;
    // PCM bytes, rounded down to whole sample frames (OpenAL refuses partial frames).
    std::int64_t dataSize = 0;

    int FrameBytes() const { return channels * (bitsPerSample / 8); }
};

// Locates the first "fmt " chunk and the first "data" chunk after it. Every offset is checked
// against size before it is read, in 64 bits, so a hostile header cannot reach outside the bytes;
// a "data" chunk that claims more bytes than the file holds is refused. Chunks follow each other at
// 8 + size bytes, with no pad byte after an odd size.
std::optional<WavInfo> ParseWav(const std::byte* data, std::int64_t size);
