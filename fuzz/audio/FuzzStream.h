#pragma once
// Shared by the stream fuzzers: the input as an exact-size buffer (so one byte too far is caught),
// loaded as a streamed asset under the given name and opened for playing.
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "R4Base/files/FileReader.h"

#include <cstring>
#include <memory>
#include <vector>

struct FuzzStream {
    std::vector<std::byte> bytes;
    std::shared_ptr<StreamedAudioHandle> handle;

    FuzzStream(const std::uint8_t* data, std::size_t size, const char* name) : bytes(size)
    {
        if (size)
            std::memcpy(bytes.data(), data, size);
        auto reader = std::make_unique<FileReader>();
        if (!reader->OpenMemory(bytes.data(), bytes.size()))
            return;
        auto asset = std::make_shared<StreamedAudioAsset>();
        if (!asset->LoadFrom(std::move(reader), name))
            return;
        auto h = std::make_shared<StreamedAudioHandle>();
        if (!h->OpenStream(asset))
            return;
        h->settings->looping = size % 2 == 0;
        handle = std::move(h);
    }
    // The handle goes before the bytes it reads.
    ~FuzzStream() { handle.reset(); }
};
