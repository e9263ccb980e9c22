#pragma once
// One received payload, opcode byte first.
#include <cstdint>
#include <vector>

namespace launcher {

struct DataPack {
    std::vector<std::uint8_t> data;
};

} // namespace launcher
