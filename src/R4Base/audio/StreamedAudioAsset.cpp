/*
 * Maps an audio file and records what a play needs to read it. Load checks the name and opens the
 * file, then LoadFrom fills the fields by format and takes the reader only when that succeeds, so
 * a rejected WAV leaves the asset unchanged.
 */
#include "R4Base/audio/StreamedAudioAsset.h"

#include "R4Base/audio/WavFormat.h"
#include "R4Base/files/FileReader.h"
#include "platform/base/Paths.h"

#include <AL/al.h>

#include <cmath>

StreamedAudioAsset::StreamedAudioAsset() : AudioAsset(AudioAssetKind::Streamed) {}

StreamedAudioAsset::~StreamedAudioAsset() = default;

bool StreamedAudioAsset::Load(const std::string& name)
{
    if (!AudioNameHasExtension(name, ".mp3") && !AudioNameHasExtension(name, ".wav"))
        return false;

    auto reader = std::make_unique<FileReader>();
    if (!reader->Open(platform::WidenPath(name)))
        return false;
    return LoadFrom(std::move(reader), name);
}

bool StreamedAudioAsset::LoadFrom(std::unique_ptr<FileReader> reader, const std::string& name)
{
    if (!reader || !reader->Data())
        return false;
    if (AudioNameHasExtension(name, ".mp3")) {
        // The content is only looked at when a play opens a decoder on it; it is always asked for
        // 16-bit stereo at 44100 Hz.
        format = AudioFormat::Mp3;
        file = std::move(reader);
        fileName = name;
        alFormat = AL_FORMAT_STEREO16;
        sampleRate = 44100;
        return true;
    }

    if (!AudioNameHasExtension(name, ".wav"))
        return false;
    const auto wav = ParseWav(reader->Data(), reader->Size());
    if (!wav)
        return false;
    format = AudioFormat::Wav;
    file = std::move(reader);
    fileName = name;
    alFormat = wav->alFormat;
    sampleRate = wav->sampleRate;
    dataSize = wav->dataSize;
    pcmOffset = wav->pcmOffset;
    // Taken through file, since reader is empty after the move.
    pcmData = file->Data() + wav->pcmOffset;
    const std::int64_t frame = wav->FrameBytes();
    // Flooring the sample count, not the byte count, keeps whole frames: 16-bit stereo at 44100 Hz
    // gives 18433 frames of 4 bytes, or 73732 bytes.
    std::int64_t chunk = (wav->bitsPerSample / 8) * wav->channels
                         * static_cast<std::int64_t>(std::floor(static_cast<double>(wav->sampleRate) * 0.418));
    // The cap is rounded down to a whole frame as well; a 6-byte frame gives 16777212 bytes.
    if (chunk > MaxChunkBytes)
        chunk = MaxChunkBytes - MaxChunkBytes % frame;
    chunkSize = chunk;
    return true;
}
