/*
 * Serves mpg123's reads and seeks from mapped bytes by moving the position in a StreamReadState.
 * The mapping itself is never changed, so several states can read one file independently.
 */
#include "R4Base/audio/Mp3MemoryIo.h"

#include "R4Base/audio/StreamReadState.h"
#include "R4Base/files/FileReader.h"

#include <cerrno>
#include <cstring>
#include <limits>

ssize_t Mp3MemoryRead(void* state, void* buffer, std::size_t count)
{
    auto* rs = static_cast<StreamReadState*>(state);
    if (!rs || !rs->file || !rs->file->Data() || !buffer || count == 0)
        return 0;
    const std::int64_t size = rs->file->Size();
    if (rs->position < 0 || rs->position >= size)
        return 0;
    // At least 1 here, which makes the unsigned comparison valid. With size 1000, position 900 and
    // count 4096, n is 100.
    std::int64_t n = size - rs->position;
    if (static_cast<std::uint64_t>(n) > count)
        n = static_cast<std::int64_t>(count);
    std::memcpy(buffer, rs->file->Data() + rs->position, static_cast<std::size_t>(n));
    rs->position += n;
    return static_cast<ssize_t>(n);
}

off_t Mp3MemorySeek(void* state, off_t offset, int whence)
{
    auto* rs = static_cast<StreamReadState*>(state);
    if (!rs || !rs->file) {
        errno = EINVAL;
        return -1;
    }
    std::int64_t base = 0;
    switch (whence) {
    case 0: base = 0; break;
    case 1: base = rs->position; break;
    case 2: base = rs->file->Size(); break;
    default: errno = EINVAL; return -1;
    }
    std::int64_t target = 0;
    // The sum is made in 64 bits and checked against off_t, which may be narrower. Offset -128
    // from the end of a 1000-byte file gives 872.
    if (__builtin_add_overflow(base, static_cast<std::int64_t>(offset), &target) || target < 0
        || target > std::numeric_limits<off_t>::max()) {
        errno = EINVAL;
        return -1;
    }
    rs->position = target;
    return static_cast<off_t>(target);
}
