#pragma once
// Decoded PCM waiting to be queued on a stream's source. A chunk of size 0 marks the end of one pass
// through the stream.
#include <cstdint>
#include <vector>

struct AudioChunk {
    std::vector<std::uint8_t> bytes;
    std::int32_t size = 0;
};
