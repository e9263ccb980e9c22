#pragma once
// Loads an engine object from the fuzz input as its loader reads a file. A refused file is an exception
// that the file-access layer would turn into a failure line and an emptied object; here it is a false, and
// the object is emptied the same way.
#include "R4Base/files/FileReader.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

template <typename T>
bool LoadInto(T& object, const std::uint8_t* data, std::size_t size)
{
    FileReader reader;
    if (!reader.OpenMemory(data, size))
        return false;
    try {
        return object.Load(reader);
    } catch (const std::runtime_error&) {
        object.Release();
        return false;
    }
}
