#pragma once
// Constants of the PVS file format of the indoor zone, shared by its loader and its writers.
#include <cstdint>

// Every byte of a PVS string is stored XORed with this one key; the same for every string of every
// PVS file the client reads.
constexpr std::uint8_t PVS_STRING_KEY = 0xA7;
// The only PVS file version with content; any other version is an empty zone.
constexpr std::int32_t PVS_FILE_VERSION = 1;
