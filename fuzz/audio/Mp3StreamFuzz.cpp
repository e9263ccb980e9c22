// Hostile MP3 bytes decoded through the memory read and seek callbacks: the decoder may ask for
// anything, and every read must stay inside the bytes.
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "R4Base/files/FileReader.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::byte> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    auto reader = std::make_unique<FileReader>();
    if (!reader->OpenMemory(bytes.data(), bytes.size()))
        return 0;
    auto asset = std::make_shared<StreamedAudioAsset>();
    if (!asset->LoadFrom(std::move(reader), "fuzz.mp3"))
        return 0;
    auto handle = std::make_shared<StreamedAudioHandle>();
    if (!handle->OpenStream(asset))
        return 0;
    handle->settings->looping = size % 2 == 0;
    handle->Prefill();
    for (int tick = 0; tick < 3; ++tick) {
        handle->chunks.clear();
        handle->DecodeMp3Chunks();
    }
    return 0;
}
