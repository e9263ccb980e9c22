// Hostile WAV bytes through the chunk parser, the streamed-asset loader and the decoder's WAV
// copying: every read must stay inside the bytes, however the header lies.
#include "R4Base/audio/WavFormat.h"
#include "fuzz/audio/FuzzStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzStream s(data, size, "fuzz.wav");
    ParseWav(s.bytes.data(), static_cast<std::int64_t>(s.bytes.size()));
    if (!s.handle)
        return 0;
    s.handle->Prefill();
    for (int tick = 0; tick < 4; ++tick) {
        s.handle->chunks.clear();
        s.handle->CopyWavChunks();
    }
    return 0;
}
