/*
 * Turns failed or impossible reads into exceptions, so that loaders can read field after field
 * without testing results. The integer, name and array readers pass through ReadExact, and each
 * failure ends in Refuse, which does not return.
 */
#include "R4Base/mesh/LoadChecks.h"

#include "R4Base/files/File.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace loadcheck {

void Refuse(const File& file, const char* className, const std::string& what)
{
    // The offset is where reading stands, so for a bad count it lies just after that count.
    throw std::runtime_error(fmt::format("{}: {} at offset {}", className, what, file.Tell()));
}

void ReadExact(File& file, void* dst, std::int64_t bytes, const char* className)
{
    if (bytes <= 0)
        return;
    // Tested before reading, so a file that is too short is refused before dst is touched.
    if (file.Remaining() < bytes)
        Refuse(file, className, "unexpected end of file");
    std::int64_t read = 0;
    if (!file.Read(dst, bytes, &read) || read != bytes)
        Refuse(file, className, "unexpected end of file");
}

std::int32_t ReadInt32(File& file, const char* className)
{
    std::int32_t v = 0;
    ReadExact(file, &v, sizeof v, className);
    return v;
}

std::string ReadName(File& file, std::int32_t maxLength, const char* className)
{
    const std::int32_t length = ReadInt32(file, className);
    if (length <= 0)
        return {};
    if (length > maxLength)
        Refuse(file, className, fmt::format("name of {} bytes", length));
    std::string name(static_cast<std::size_t>(length), '\0');
    ReadExact(file, name.data(), length, className);
    // c_str() ends in a zero, so strlen stops at the full length when the record holds none.
    name.resize(std::strlen(name.c_str()));
    return name;
}

void CheckFits(const File& file, std::int64_t count, std::int64_t elementSize, const char* className)
{
    if (count <= 0)
        return;
    // Dividing avoids the overflow that count * elementSize could cause. With 100 bytes left and
    // 12-byte elements, 8 fit and 9 are refused.
    if (count > file.Remaining() / elementSize)
        Refuse(file, className, fmt::format("count {} exceeds the file", count));
}

std::string ReadName(File& file, std::int32_t maxLength, const char* className, const char* what, bool* present)
{
    const std::int32_t length = ReadInt32(file, className);
    if (present)
        *present = length > 0;
    if (length <= 0)
        return {};
    if (length > maxLength)
        Refuse(file, className, fmt::format("{} of {} bytes", what, length));
    std::string name(static_cast<std::size_t>(length), '\0');
    ReadExact(file, name.data(), length, className);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}

} // namespace loadcheck
