#pragma once
// Profile (ini) files read and written one key per call, as the settings code of both programs does
// it: "[Section]" headers and "key=value" lines, sections and keys matched without regard to ASCII case,
// surrounding blanks and one pair of matching quotes around a value dropped. Writes rewrite the file in
// place: every line the call does not touch (comments, other keys, their order and line ends) stays
// as it was, and the new content replaces the old in one rename. The file name is resolved without
// regard to case (platform/base/Paths.h); its folder must exist.
//
// Contracts that differ from a plain map:
// - A missing file reads as empty; the first write creates it.
// - Lines starting with ';' are comments. The first matching key of the first matching section wins.
// - Lines break at "\n" or "\r\n"; a written value is cut at its first line break so it can never
//   add lines of its own, and a section or key that could not be read back ("]", "=", a line break,
//   empty) is refused.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// GetPrivateProfileString's shape. Copies the value of key in section (or def when either is missing;
// def loses its trailing blanks) into buffer and terminates it; returns the bytes copied without the
// terminator. A value that does not fit is cut to size - 1 bytes (never inside a two-byte character)
// and terminated. size 0 copies nothing and returns 0.
// With key null, the buffer gets the section's key names; with section null, the file's section
// names: each name zero-terminated and the list ending in a second zero. A list that does not fit is
// cut at size - 2 and ends in two zeros; the result is then size - 2.
std::size_t GetPrivateProfileStringA(const char* section, const char* key, const char* def,
                                     char* buffer, std::size_t size, const std::filesystem::path& file);

// The value (or def) whole, for callers that need no fixed buffer.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::filesystem::path& file);

// GetPrivateProfileInt's shape: def when the key is missing or its value is empty; otherwise the
// decimal number at the start of the value (leading blanks and one sign allowed, reading stops at the
// first other character, so "12px" is 12 and "abc" is 0). Digits past 32 bits wrap as the platform does.
int GetPrivateProfileIntA(const char* section, const char* key, int def, const std::filesystem::path& file);

// WritePrivateProfileString's shape: sets key = value in section, replacing the key's first line in
// place or adding the key after the section's last key, or the section at the end of the file.
// value null deletes the key (every line of it in the section); key null deletes the whole section
// (every section of that name) with its lines. Deleting what is not there changes nothing and
// succeeds. False when the file cannot be written or section/key are refused.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const std::filesystem::path& file);

} // namespace platform
