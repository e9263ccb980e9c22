/*
 * Reads fixed-size fields and length-prefixed text from a file, replacing unreadable fields with a
 * fallback and refusing bad text by exception.
 */
#include "R4Base/ui/UILoadHelpers.h"

#include "R4Base/files/File.h"

#include <algorithm>
#include <stdexcept>

namespace ui_load {

namespace {
template <typename T>
T ReadOr(File& file, T fallback)
{
    T value{};
    std::int64_t got = 0;
    // A partial read counts as missing: with 2 bytes left, a 4-byte field gives the fallback, not
    // a half-filled value.
    if (!file.Read(&value, sizeof value, &got) || got != static_cast<std::int64_t>(sizeof value))
        return fallback;
    return value;
}
} // namespace

std::int32_t ReadI32(File& file, std::int32_t fallback) { return ReadOr(file, fallback); }
std::uint32_t ReadU32(File& file, std::uint32_t fallback) { return ReadOr(file, fallback); }
std::int16_t ReadI16(File& file, std::int16_t fallback) { return ReadOr(file, fallback); }
float ReadF32(File& file, float fallback) { return ReadOr(file, fallback); }

UIRect ReadRect(File& file)
{
    const auto coordinate = [&file] {
        // A stored 20000 becomes 16384.
        return std::clamp<std::int32_t>(ReadI32(file, 0), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    };
    return {coordinate(), coordinate(), coordinate(), coordinate()}; // a braced list runs left to right
}

bool ReadSizedText(File& file, std::uint32_t maxLength, const char* error, std::string& out)
{
    out.clear();
    const std::int32_t length = ReadI32(file);
    // As unsigned, a negative length is huge: with a bound of 256, -1 becomes 4294967295 and
    // throws, which also catches a missing length field. Zero passes and returns false below.
    if (static_cast<std::uint32_t>(length) > maxLength)
        throw std::runtime_error(error);
    if (length <= 0)
        return false;
    // The bound above keeps this allocation small; the read below checks what is really there.
    out.resize(static_cast<std::size_t>(length));
    std::int64_t got = 0;
    if (!file.Read(out.data(), length, &got) || got != length)
        throw std::runtime_error(error);
    return true;
}

} // namespace ui_load
