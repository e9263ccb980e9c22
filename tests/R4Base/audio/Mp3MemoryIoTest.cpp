/*
 * Tests the read and seek functions that present a file in memory as a stream. Both work on a
 * StreamReadState, which holds the file and the cursor: reads advance the position, and seeks
 * replace it or leave it alone on failure.
 */
#include "R4Base/audio/Mp3MemoryIo.h"
#include "R4Base/audio/StreamReadState.h"
#include "R4Base/files/FileReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <string>

namespace {

// The file refers to bytes and the state to file, so this object must stay where it was built; a
// copy would still point into the first one.
struct MemoryStream {
    std::string bytes = "0123456789abcdefghij"; // 20 bytes
    FileReader file;
    StreamReadState state;
    MemoryStream()
    {
        file.OpenMemory(bytes.data(), bytes.size());
        state.file = &file;
    }
};

} // namespace

TEST(Mp3MemoryIo, ReadCopiesWhatIsLeftAndStopsAtTheEnd)
{
    MemoryStream s;
    char buf[16] = {};
    EXPECT_EQ(Mp3MemoryRead(&s.state, buf, 16), 16);
    EXPECT_EQ(std::string(buf, 16), "0123456789abcdef");
    EXPECT_EQ(Mp3MemoryRead(&s.state, buf, 16), 4);
    EXPECT_EQ(std::string(buf, 4), "ghij");
    EXPECT_EQ(s.state.position, 20);
    EXPECT_EQ(Mp3MemoryRead(&s.state, buf, 16), 0);
    s.state.position = 0;
    EXPECT_EQ(Mp3MemoryRead(&s.state, buf, 0), 0);
    // A state without a file reads as empty.
    StreamReadState none;
    EXPECT_EQ(Mp3MemoryRead(&none, buf, 4), 0);
}

TEST(Mp3MemoryIo, SeekFromEachOrigin)
{
    MemoryStream s;
    // Origins 0, 1 and 2 are start, cursor and end; -10 from the end of 20 bytes gives 10, the
    // letter a.
    EXPECT_EQ(Mp3MemorySeek(&s.state, 5, 0), 5);
    EXPECT_EQ(Mp3MemorySeek(&s.state, 3, 1), 8);
    EXPECT_EQ(Mp3MemorySeek(&s.state, -2, 1), 6);
    EXPECT_EQ(Mp3MemorySeek(&s.state, -10, 2), 10);
    char c = 0;
    EXPECT_EQ(Mp3MemoryRead(&s.state, &c, 1), 1);
    EXPECT_EQ(c, 'a');
    // Past the end is a valid place; reading there gives nothing.
    EXPECT_EQ(Mp3MemorySeek(&s.state, 100, 0), 100);
    EXPECT_EQ(Mp3MemoryRead(&s.state, &c, 1), 0);
}

TEST(Mp3MemoryIo, RefusedSeeksKeepThePosition)
{
    MemoryStream s;
    s.state.position = 7;
    struct Case {
        const char* what;
        off_t offset;
        int whence;
    };
    // From position 7, -8 leads to -1, as does -21 from the end at 20. The largest offset plus 7
    // does not fit.
    const Case cases[] = {
        {"negative from the start", -1, 0},
        {"before the start from the cursor", -8, 1},
        {"before the start from the end", -21, 2},
        {"overflowing", std::numeric_limits<off_t>::max(), 1},
        {"unknown origin", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, or the previous EINVAL would satisfy the check.
        errno = 0;
        EXPECT_EQ(Mp3MemorySeek(&s.state, c.offset, c.whence), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(s.state.position, 7);
    }
}
