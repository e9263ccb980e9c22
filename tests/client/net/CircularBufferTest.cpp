/*
 * Checks a byte ring that takes a block whole or not at all, and the variant that enlarges itself
 * up to a bound. PutData returns the one or two spans it wrote, and a first span of length 0 means
 * nothing was stored. Contents reads the ring through Peek, which takes nothing out, so a test can
 * compare and then carry on.
 */
#include "client/net/ExpandableCircularBuffer.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

std::vector<std::uint8_t> Iota(int n, int start = 0)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), static_cast<std::uint8_t>(start));
    return v;
}

std::vector<std::uint8_t> Contents(const CircularBuffer& b)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(b.Used()));
    if (!v.empty())
        b.Peek(0, v.data(), b.Used());
    return v;
}

} // namespace

TEST(CircularBuffer, KeepsOneByteFreeAndWrapsInTwoSpans)
{
    CircularBuffer ring(8);
    const auto six = Iota(6);
    EXPECT_EQ(ring.PutData(six.data(), 8).first.length, 0); // 8 is not below the free space
    auto spans = ring.PutData(six.data(), 6);
    EXPECT_EQ(spans.first.length, 6);
    EXPECT_EQ(spans.second.length, 0);
    EXPECT_EQ(ring.Free(), 2);
    // Two bytes are free, yet two are refused: a block must be smaller than the free space, so one
    // byte stays unused.
    EXPECT_EQ(ring.PutData(six.data(), 2).first.length, 0);

    ring.Skip(5);
    const auto four = Iota(4, 10);
    spans = ring.PutData(four.data(), 4); // tail 6: two bytes to the end, two at the start
    EXPECT_EQ(spans.first.length, 2);
    EXPECT_EQ(spans.second.length, 2);
    EXPECT_EQ(Contents(ring), (std::vector<std::uint8_t>{5, 10, 11, 12, 13}));

    // Exactly up to the end: the tail wraps to 0 with a single span.
    CircularBuffer exact(8);
    // Head and tail both stand at 4 after the skip, so the next four bytes fill positions 4 to 7.
    exact.PutData(six.data(), 4);
    exact.Skip(4);
    spans = exact.PutData(six.data(), 4);
    EXPECT_EQ(spans.first.length, 4);
    EXPECT_EQ(spans.second.length, 0);
    EXPECT_EQ(Contents(exact), Iota(4));

    EXPECT_EQ(ring.PutData(six.data(), 0).first.length, 0);
    EXPECT_EQ(ring.PutData(six.data(), -1).first.length, 0);
}

TEST(ExpandableCircularBuffer, GrowsKeepingWrappedDataInOrderUpToItsBound)
{
    ExpandableCircularBuffer ring(8, 64);
    const auto data = Iota(7);
    ring.PutData(data.data(), 7);
    ring.Skip(5);
    ring.PutData(data.data(), 5); // wraps: head 5, tail 4
    const auto more = Iota(20, 100);
    auto spans = ring.PutData(more.data(), 20);
    EXPECT_GT(spans.first.length, 0);
    // Seven bytes held and 20 new ones make 27, plus the free byte 28: 16 is too small, 32 is
    // enough.
    EXPECT_EQ(ring.Size(), 32);
    std::vector<std::uint8_t> want{5, 6, 0, 1, 2, 3, 4};
    want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(Contents(ring), want);

    const auto big = Iota(60);
    EXPECT_EQ(ring.PutData(big.data(), 60).first.length, 0); // would pass 64 bytes
    // A refused block leaves the grown ring and its data as they were.
    EXPECT_EQ(Contents(ring), want);
}
