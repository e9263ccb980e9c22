/*
 * Exercises FileReader and FileWriter on files in a temporary directory, and the reader on a block
 * of memory as well. The two treat positions differently: a reader refuses to leave the range from
 * 0 to the file's size, while a writer may seek past the end. Such a seek raises the writer's
 * logical size at once, but the bytes reach the disk with the next write or on Close().
 */
#include "R4Base/files/FileReader.h"
#include "R4Base/files/FileWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(FileReader, EmptyOrMissingFileFails)
{
    TempDir dir;
    dir.WriteFile("empty.bin", "");
    FileReader r;
    EXPECT_FALSE(r.Open(dir / "empty.bin"));
    EXPECT_FALSE(r.Open(dir / "missing.bin"));
    EXPECT_FALSE(r.IsOpen());
}

TEST(FileReader, ShortReadThenEndOfFile)
{
    TempDir dir;
    dir.WriteFile("f.bin", "0123456789");
    FileReader r;
    ASSERT_TRUE(r.Open(dir / "F.BIN")); // names resolve without regard to case
    ASSERT_TRUE(r.Seek(6, FILE_BEGIN_ORIGIN));
    char buf[10] = {};
    std::int64_t n = -1;
    // Four bytes remain after position 6. Getting fewer than asked for is a success, so callers
    // must look at n.
    EXPECT_TRUE(r.Read(buf, 10, &n));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    // At the end nothing can be read, which is a failure with n set to 0; asking for 0 bytes still
    // succeeds there.
    EXPECT_FALSE(r.Read(buf, 10, &n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(r.Read(buf, 0, &n));
    EXPECT_FALSE(r.Read(nullptr, 1, &n));
}

TEST(FileReader, SeekBounds)
{
    TempDir dir;
    dir.WriteFile("f.bin", "0123456789");
    FileReader r;
    ASSERT_TRUE(r.Open(dir / "f.bin"));
    EXPECT_TRUE(r.Seek(0, FILE_END_ORIGIN));
    EXPECT_EQ(r.Tell(), 10);
    EXPECT_FALSE(r.Seek(1, FILE_END_ORIGIN));
    // A refused seek leaves the position where it was.
    EXPECT_EQ(r.Tell(), 10);
    EXPECT_FALSE(r.Seek(-11, FILE_CURRENT_ORIGIN));
    // 10 + INT64_MAX does not fit into 64 bits, so this has to be refused rather than wrap around.
    EXPECT_FALSE(r.Seek(INT64_MAX, FILE_CURRENT_ORIGIN));
    EXPECT_FALSE(r.Seek(0, 3));
    EXPECT_TRUE(r.Seek(-10, FILE_CURRENT_ORIGIN));
    EXPECT_EQ(r.Tell(), 0);
    EXPECT_TRUE(r.Close());
    EXPECT_FALSE(r.Close());
    EXPECT_FALSE(r.Seek(0, FILE_BEGIN_ORIGIN));
}

TEST(FileWriter, SeekPastEndIsFilledOnClose)
{
    TempDir dir;
    {
        FileWriter w;
        ASSERT_TRUE(w.Create(dir / "a.bin"));
        ASSERT_TRUE(w.Seek(100, FILE_END_ORIGIN));
        EXPECT_EQ(w.Size(), 100);
        EXPECT_EQ(w.PhysicalSize(), 0);
        EXPECT_TRUE(w.Close());
        EXPECT_EQ(w.PhysicalSize(), 100);
    }
    const std::string a = dir.ReadFile("a.bin");
    ASSERT_EQ(a.size(), 100u);
    EXPECT_EQ(a.back(), '\0');

    FileWriter w;
    ASSERT_TRUE(w.Create(dir / "b.bin"));
    ASSERT_TRUE(w.Seek(100, FILE_BEGIN_ORIGIN));
    ASSERT_TRUE(w.Write("0123456789", 10));
    EXPECT_EQ(w.Size(), 110);
    // The 100 missing bytes had to be filled before the 10 new ones, so the disk size is right
    // even before Close().
    EXPECT_EQ(w.PhysicalSize(), 110);
    w.Close();
    EXPECT_EQ(dir.ReadFile("b.bin").substr(100), "0123456789");
}

TEST(FileWriter, OpenAppendsAtEndAndRejectsReads)
{
    TempDir dir;
    dir.WriteFile("log.txt", "abc");
    FileWriter w;
    ASSERT_TRUE(w.Open(dir / "log.txt"));
    EXPECT_EQ(w.Size(), 3);
    char c;
    EXPECT_FALSE(w.Read(&c, 1));
    // Going to the end first keeps the existing "abc" from being overwritten.
    ASSERT_TRUE(w.Seek(0, FILE_END_ORIGIN));
    ASSERT_TRUE(w.Write("de", 2));
    EXPECT_FALSE(w.Seek(-1, FILE_BEGIN_ORIGIN));
    w.Close();
    EXPECT_EQ(dir.ReadFile("log.txt"), "abcde");
    EXPECT_FALSE(w.Open(dir / "missing.txt"));
}

TEST(FileReader, ServesMemory)
{
    const char data[] = {1, 2, 3};
    FileReader r;
    ASSERT_TRUE(r.OpenMemory(data, 3));
    char out[3];
    EXPECT_TRUE(r.Read(out, 3));
    EXPECT_EQ(out[2], 3);
    // Empty memory is refused just like an empty file.
    EXPECT_FALSE(r.OpenMemory(data, 0));
}
