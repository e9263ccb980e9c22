#pragma once
// The two messages of the launcher protocol and the bounds-checked readers of their payloads.
// Payload integers are little-endian; a string is an i16 byte count and that many bytes (a count
// below 1 is the empty string with no bytes behind it).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace launcher {

constexpr std::uint16_t LoginServerPort = 15100;

enum class LauncherOpcode : std::uint8_t {
    Version = 0x01,
    PatchList = 0x02,
};

// A name for logs: "Version", "PatchList" or "0x7F".
std::string LauncherOpcodeName(std::uint8_t opcode);

// [opcode][i16 version]: the version request and the patch-list request.
std::vector<std::uint8_t> BuildVersionPayload(LauncherOpcode opcode, int version);

// Reads an i16 at offset and advances it; false (offset unchanged) when it runs past the payload.
bool ReadPacketI16(std::span<const std::uint8_t> payload, int& offset, int& out);
// The bytes of a string whose count was read already; false when count bytes are not there.
bool ReadPacketString(std::span<const std::uint8_t> payload, int& offset, std::string& out, int count);

// The patch list as sent: at most kMaxPatches names.
struct PatchList {
    std::string host;
    std::string folder;
    int count = 0;
    std::vector<std::string> names;
};
constexpr int kMaxPatches = 31;

enum class PatchListResult { Ok, Truncated, BadCount };

// Parses a whole 0x02 reply (offset 1 is behind the opcode). BadCount when the count is not in
// 1..31; Truncated when any field runs past the payload.
PatchListResult ParsePatchList(std::span<const std::uint8_t> payload, PatchList& out);

// The version a patch file brings the installation to: the decimal digits that lead the first four
// characters behind "patch"; localVersion when the name does not begin with "patch" or the number
// is not larger.
int PatchVersionFromName(const std::string& name, int localVersion);

} // namespace launcher
