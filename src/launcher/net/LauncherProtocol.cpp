/*
 * Builds the launcher's requests and decodes the patch-list reply, working on whole payloads in
 * memory. ParsePatchList walks the reply with one offset that ReadPacketI16 and ReadPacketString
 * advance only on success, so the fields must be read in wire order: host, folder, count, names.
 * PatchVersionFromName stands apart and derives a version number from a file name.
 */
#include "launcher/net/LauncherProtocol.h"

#include <fmt/format.h>

namespace launcher {

std::string LauncherOpcodeName(std::uint8_t opcode)
{
    switch (static_cast<LauncherOpcode>(opcode)) {
    case LauncherOpcode::Version: return "Version";
    case LauncherOpcode::PatchList: return "PatchList";
    }
    return fmt::format("0x{:02X}", opcode);
}

std::vector<std::uint8_t> BuildVersionPayload(LauncherOpcode opcode, int version)
{
    // Keeps the low 16 bits and sends the low byte first: version 300 is 0x012C and goes out as
    // 0x2C, 0x01.
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(version));
    return {static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
}

bool ReadPacketI16(std::span<const std::uint8_t> payload, int& offset, int& out)
{
    // The sign is tested first because -1 cast to size_t plus 2 wraps to 1 and would pass the size
    // test.
    if (offset < 0 || static_cast<std::size_t>(offset) + 2 > payload.size())
        return false;
    out = static_cast<std::int16_t>(payload[offset] | (payload[offset + 1] << 8));
    offset += 2;
    return true;
}

bool ReadPacketString(std::span<const std::uint8_t> payload, int& offset, std::string& out, int count)
{
    out.clear();
    if (count < 1)
        return true;
    if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > payload.size())
        return false;
    out.assign(reinterpret_cast<const char*>(payload.data()) + offset, static_cast<std::size_t>(count));
    offset += count;
    return true;
}

namespace {
bool ReadString(std::span<const std::uint8_t> payload, int& offset, std::string& out)
{
    // When the string's bytes are missing, offset stays behind the count that was already read.
    int count = 0;
    return ReadPacketI16(payload, offset, count) && ReadPacketString(payload, offset, out, count);
}
} // namespace

PatchListResult ParsePatchList(std::span<const std::uint8_t> payload, PatchList& out)
{
    out = PatchList{};
    int offset = 1;
    if (!ReadString(payload, offset, out.host) || !ReadString(payload, offset, out.folder)
        || !ReadPacketI16(payload, offset, out.count))
        return PatchListResult::Truncated;
    // Tested before the resize, where a negative count would turn into a huge size.
    if (out.count < 1 || out.count > kMaxPatches)
        return PatchListResult::BadCount;
    out.names.resize(static_cast<std::size_t>(out.count));
    for (auto& name : out.names)
        if (!ReadString(payload, offset, name))
            return PatchListResult::Truncated;
    return PatchListResult::Ok;
}

int PatchVersionFromName(const std::string& name, int localVersion)
{
    if (name.compare(0, 5, "patch") != 0)
        return localVersion;
    int number = 0;
    // patch0123.zip gives 123, patch12345.zip stops after four digits at 1234, and a name without
    // digits here gives 0.
    for (std::size_t i = 5; i < name.size() && i < 9; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
    }
    return number > localVersion ? number : localVersion;
}

} // namespace launcher
