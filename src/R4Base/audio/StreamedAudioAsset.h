#pragma once
// An ".mp3" or ".wav" file kept memory-mapped for its whole life and read piece by piece by each
// playing handle. After Load its fields are read without locks by both audio workers; only
// chunkSize is written once more, by the first play of an MP3.
#include "R4Base/audio/AudioAsset.h"

#include <atomic>
#include <cstddef>
#include <memory>

class FileReader;

class StreamedAudioAsset final : public AudioAsset {
public:
    // Chunks are capped so that one always fits OpenAL's int sizes, whatever rate a header claims.
    static constexpr std::int64_t MaxChunkBytes = 1 << 24;

    StreamedAudioAsset();
    ~StreamedAudioAsset() override;

    bool Load(const std::string& fileName) override;
    // Load's work on a reader that is already open (a mapped file, or bytes in memory); the asset
    // takes it on success. name decides the format, as in Load.
    bool LoadFrom(std::unique_ptr<FileReader> reader, const std::string& name);

    std::unique_ptr<FileReader> file;
    // PCM bytes of a WAV (whole frames); 0 for an MP3.
    std::int64_t dataSize = 0;
    // Bytes per chunk: about 0.418 s of a WAV; for an MP3 the decoder's block, set at first play.
    std::atomic<std::int64_t> chunkSize{0};
    // First PCM byte of a WAV inside the mapping, and its offset in the file; null / 0 for an MP3.
    const std::byte* pcmData = nullptr;
    std::int64_t pcmOffset = 0;
};
