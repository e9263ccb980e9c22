// Hostile MP3 bytes decoded through the memory read and seek callbacks: the decoder may ask for
// anything, and every read must stay inside the bytes.
#include "fuzz/audio/FuzzStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzStream s(data, size, "fuzz.mp3");
    if (!s.handle)
        return 0;
    s.handle->Prefill();
    for (int tick = 0; tick < 3; ++tick) {
        s.handle->chunks.clear();
        s.handle->DecodeMp3Chunks();
    }
    return 0;
}
