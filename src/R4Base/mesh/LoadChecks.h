#pragma once
// Bounds-checked reads for the mesh and transform loaders. Every count is checked against the bytes
// left in the file before anything is allocated, and a read that the file cannot satisfy refuses
// the file: the helpers throw std::runtime_error with the class, the problem and the file offset,
// which CR4BaseFileAccess::LoadFromFile logs as the file's failure line.
#include <cstdint>
#include <string>

class File;

namespace loadcheck {

[[noreturn]] void Refuse(const File& file, const char* className, const std::string& what);

// Reads exactly bytes bytes or refuses the file.
void ReadExact(File& file, void* dst, std::int64_t bytes, const char* className);

std::int32_t ReadInt32(File& file, const char* className);

// A name record: int32 byte count, then the bytes; the name ends at its first zero byte. A count of 0
// or less gives an empty name; one above maxLength refuses the file.
std::string ReadName(File& file, std::int32_t maxLength, const char* className);

// Refuses the file unless count elements of elementSize bytes are left to read. count <= 0 passes.
void CheckFits(const File& file, std::int64_t count, std::int64_t elementSize, const char* className);

// A file name record: int32 length, then that many bytes; a length of 0 or less gives the empty name
// and no bytes are read. A length above maxLength refuses the file; the name ends at its first zero byte.
// present (may be null) tells whether the record had a length above 0. what names the name in the
// refusal ("texture name of 300 bytes").
std::string ReadName(File& file, std::int32_t maxLength, const char* className, const char* what,
                     bool* present = nullptr);

// Reads count elements of T after checking they are there.
template <typename T>
void ReadArray(File& file, T* dst, std::int64_t count, const char* className)
{
    if (count <= 0)
        return;
    CheckFits(file, count, static_cast<std::int64_t>(sizeof(T)), className);
    ReadExact(file, dst, count * static_cast<std::int64_t>(sizeof(T)), className);
}

} // namespace loadcheck
