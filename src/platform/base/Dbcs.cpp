/*
 * Cuts, tests and lower-cases double-byte strings by walking from the first byte, because a byte's
 * role depends on those before it.
 */
#include "platform/base/Dbcs.h"

namespace platform {

std::size_t DbcsSafeLength(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return s.size();
    std::size_t i = 0;
    while (i < maxBytes) {
        const std::size_t width = IsDbcsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        // For 0xB0 0xA1 and maxBytes 1, the pair would end at 2, so the result is 0.
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return i;
}

bool IsDbcsTrailAt(std::string_view s, std::size_t pos)
{
    std::size_t i = 0;
    while (i < s.size() && i < pos)
        i += IsDbcsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    // Stepping over pos means a pair began just before it: with a lead byte at 0 and pos 1, i
    // jumps to 2.
    return i > pos;
}

void DbcsLowerInPlace(std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (IsDbcsLeadByte(c))
            ++i; // skip the trail byte
        else if (c >= 'A' && c <= 'Z')
            s[i] = static_cast<char>(c - 'A' + 'a');
    }
}

std::string DbcsLower(std::string_view s)
{
    std::string out(s);
    DbcsLowerInPlace(out);
    return out;
}

} // namespace platform
