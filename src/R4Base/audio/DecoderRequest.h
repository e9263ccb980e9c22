#pragma once
// A request the audio worker posts to the decoder worker.
#include <cstdint>
#include <memory>

class StreamedAudioHandle;

enum class DecoderRequestKind : std::uint8_t { Add = 0, Remove = 1 };

struct DecoderRequest {
    std::shared_ptr<StreamedAudioHandle> handle;
    DecoderRequestKind kind = DecoderRequestKind::Add;
};
