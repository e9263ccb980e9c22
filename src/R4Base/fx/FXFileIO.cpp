/*
 * Reads and writes the fixed-size fields of effect files, keeping names terminated and lives
 * finite whatever the file holds.
 */
#include "R4Base/fx/FXFileIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fxio {

float ReadLife(File& file, const char* className, float maxLife)
{
    const float life = Read<float>(file, className);
    // The finite test comes first, so infinity gives 0 and not maxLife; negative lives pass
    // through unchanged.
    return std::isfinite(life) ? std::min(life, maxLife) : 0.0f;
}

void ReadFixedName(File& file, char* name, int size, const char* className)
{
    loadcheck::ReadExact(file, name, size, className);
    name[size - 1] = '\0';
}

void WriteFixedName(File& file, const std::string& name, int size)
{
    // Keeping one byte back guarantees a terminator: a 40-character name in a field of 32 is
    // written as 31 characters and one zero.
    const auto n = static_cast<std::int64_t>(std::min<std::size_t>(name.size(), static_cast<std::size_t>(size - 1)));
    file.Write(name.data(), n);
    WriteZeros(file, size - n);
}

void WriteZeros(File& file, std::int64_t count)
{
    static const char zeros[512] = {};
    while (count > 0) {
        const std::int64_t n = std::min<std::int64_t>(count, sizeof zeros);
        file.Write(zeros, n);
        count -= n;
    }
}

} // namespace fxio
