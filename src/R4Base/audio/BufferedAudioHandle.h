#pragma once
// Plays a BufferedAudioAsset by attaching its buffer to a source of the general pool.
#include "R4Base/audio/AudioHandle.h"

class BufferedAudioHandle final : public AudioHandle {
public:
    // A handle on a source taken from pool's general sources; empty when asset is null or no
    // general source is free.
    static std::shared_ptr<AudioHandle> Create(const std::shared_ptr<AudioAsset>& asset, AudioSourcePool& pool);

    BufferedAudioHandle() { kind = AudioHandleKind::Buffered; }
    // Stops and detaches the source (errors read and ignored) and returns it to the general pool.
    ~BufferedAudioHandle() override;
};
