// The LZF decoder: the first two bytes give the output room, the rest is the packed data.
#include "client/net/Lzf.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t room = data[0] | (data[1] << 8);
    std::vector<std::uint8_t> out(room);
    const std::size_t n = LzfDecompress(data + 2, size - 2, out.data(), out.size());
    if (n > room)
        __builtin_trap();
    return 0;
}
