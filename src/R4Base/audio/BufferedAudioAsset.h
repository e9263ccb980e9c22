#pragma once
// A whole ".wav" file in one OpenAL buffer, for 2D and 3D effects. The file is mapped only while it
// loads. Loading and destruction need a current OpenAL context.
#include "R4Base/audio/AudioAsset.h"

class BufferedAudioAsset final : public AudioAsset {
public:
    static constexpr std::uint32_t NoBuffer = 0xffffffffu;

    BufferedAudioAsset() : AudioAsset(AudioAssetKind::Buffered) {}
    ~BufferedAudioAsset() override;

    bool Load(const std::string& fileName) override;

    std::uint32_t buffer = NoBuffer;
};
