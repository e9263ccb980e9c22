#pragma once
// Where one streamed play reads in its asset's mapped file. Each play handle has its own, so one
// asset can be played by several handles at once.
#include <cstdint>

class FileReader;

struct StreamReadState {
    const FileReader* file = nullptr;
    // Byte offset into the mapped file; never negative (the seek callback refuses that).
    std::int64_t position = 0;
};
