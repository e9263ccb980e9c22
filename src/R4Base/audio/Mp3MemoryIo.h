#pragma once
// The read and seek callbacks through which mpg123 reads an MP3 out of a memory-mapped file
// (installed with mpg123_replace_reader_handle; the io handle is a StreamReadState*).
#include <sys/types.h>

#include <cstddef>

// Copies min(count, bytes left) from the mapping at the read position and advances it. 0 at or past
// the end, for a zero count, and for a state without a mapped file.
ssize_t Mp3MemoryRead(void* state, void* buffer, std::size_t count);

// whence 0: offset from the start, 1: from the read position, 2: from the end of the file.
// Returns the new position. A target before the start of the file (or one that would overflow),
// an unknown whence and a state without a mapped file set errno to EINVAL and return -1, leaving
// the position unchanged. A target past the end is kept; reads there give 0.
off_t Mp3MemorySeek(void* state, off_t offset, int whence);
