#pragma once
// Decoder of LZF data (the liblzf format): a control byte below 32 copies control + 1 literal bytes;
// otherwise the length is control >> 5, extended by the next byte + 7 when it is 7, the back offset
// is ((control & 0x1F) << 8) + the next byte + 1, and length + 2 bytes are copied from that far back.
#include <cstddef>
#include <cstdint>

// Unpacks inLen bytes into out (room for outLen bytes). Returns the unpacked size, or 0 when a run
// would write past outLen, read past inLen or refer to before the start of the output.
std::size_t LzfDecompress(const std::uint8_t* in, std::size_t inLen, std::uint8_t* out, std::size_t outLen);
