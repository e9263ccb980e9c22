// Hostile WAV bytes through the streamed-asset loader and the decoder's WAV copying: every read
// must stay inside the bytes, however the header lies.
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "R4Base/audio/WavFormat.h"
#include "R4Base/files/FileReader.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so reading one byte past the end is caught.
    std::vector<std::byte> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    ParseWav(bytes.data(), static_cast<std::int64_t>(size));

    auto reader = std::make_unique<FileReader>();
    if (!reader->OpenMemory(bytes.data(), bytes.size()))
        return 0;
    auto asset = std::make_shared<StreamedAudioAsset>();
    if (!asset->LoadFrom(std::move(reader), "fuzz.wav"))
        return 0;
    auto handle = std::make_shared<StreamedAudioHandle>();
    if (!handle->OpenStream(asset))
        return 0;
    handle->settings->looping = size % 2 == 0;
    handle->Prefill();
    for (int tick = 0; tick < 4; ++tick) {
        handle->chunks.clear();
        handle->CopyWavChunks();
    }
    return 0;
}
