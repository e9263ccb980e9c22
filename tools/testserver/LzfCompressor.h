#pragma once
// A small LZF compressor (greedy, one hash table), so the test server can send compressed packets
// and fuzz seeds and benchmarks can be written by our own code.
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> LzfCompress(const std::uint8_t* in, std::size_t length);
