#pragma once
// The bounds-checked reads and the plain writes the effect file formats share. A read the file cannot
// satisfy refuses it (std::runtime_error with the class and the offset, see LoadChecks.h).
#include "R4Base/files/File.h"
#include "R4Base/mesh/LoadChecks.h"

#include <cstdint>
#include <string>

namespace fxio {

template <typename T>
T Read(File& file, const char* className)
{
    T v{};
    loadcheck::ReadExact(file, &v, sizeof v, className);
    return v;
}

// A life in seconds: above `maxLife` it is read as `maxLife`; one that is no finite number would never
// end by age, so it is read as 0 (no end of its own).
float ReadLife(File& file, const char* className, float maxLife);

inline void Skip(File& file, std::int64_t bytes, const char* className)
{
    loadcheck::CheckFits(file, bytes, 1, className);
    file.Seek(bytes, FILE_CURRENT_ORIGIN);
}

// A fixed field of `size` bytes holding a zero-terminated name; the copy always ends inside it.
void ReadFixedName(File& file, char* name, int size, const char* className);
// The name's first size - 1 bytes and zeros up to size.
void WriteFixedName(File& file, const std::string& name, int size);

template <typename T>
void Write(File& file, const T& v)
{
    file.Write(&v, sizeof v);
}

void WriteZeros(File& file, std::int64_t count);

} // namespace fxio
