#pragma once
// Double-byte code-page strings: a byte with its high bit set starts a two-byte character.
// Every place that cuts or lower-cases such a string goes through these helpers so no character is split.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline bool IsDbcsLeadByte(unsigned char c) { return (c & 0x80) != 0; }

// The bytes of the character starting at byte i of s: 2 for a lead byte with a byte after it, else 1.
inline std::size_t DbcsCharLength(std::string_view s, std::size_t i)
{
    return IsDbcsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The longest prefix of s that is at most maxBytes long and does not end in the middle of a
// two-byte character. Scans from the start of the string, since a trail byte alone cannot be told
// from a single-byte character.
std::size_t DbcsSafeLength(std::string_view s, std::size_t maxBytes);

// True when byte position pos of s is the second byte of a two-byte character.
bool IsDbcsTrailAt(std::string_view s, std::size_t pos);

// ASCII-only lower-casing in place (the platform's CharLowerA on these code pages): A-Z become
// a-z; both bytes of a two-byte character are left as they are, though a trail byte may be a letter.
void DbcsLowerInPlace(std::string& s);
std::string DbcsLower(std::string_view s);

} // namespace platform
