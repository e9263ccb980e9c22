/*
 * Checks how generated source ids are divided between a general and a stream pool, and how they
 * are lent and given back. The ids are plain numbers, so no OpenAL is needed. A handle's source
 * field records the loan, and a successful return resets it to -1.
 */
#include "R4Base/audio/AudioHandle.h"
#include "R4Base/audio/AudioSourcePool.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(AudioSourcePool, SplitsGeneratedSourcesBetweenThePools)
{
    struct Case {
        std::size_t generated, general, stream;
    };
    // The stream pool gets 6 once there are at least 6 ids, 1 of 5 or of 2, and none of a single
    // one.
    const Case cases[] = {{128, 122, 6}, {6, 0, 6}, {5, 4, 1}, {2, 1, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generated);
        std::vector<std::uint32_t> ids(c.generated);
        // Ids count up from 1, so with 128 of them the first stream id is 123.
        std::iota(ids.begin(), ids.end(), 1u);
        AudioSourcePool pool;
        pool.Fill(ids);
        EXPECT_EQ(pool.FreeCount(SourcePoolKind::General), c.general);
        EXPECT_EQ(pool.FreeCount(SourcePoolKind::Stream), c.stream);
        if (c.stream > 0) { // the stream pool holds the last ones generated
            EXPECT_EQ(pool.Take(SourcePoolKind::Stream), static_cast<std::int32_t>(c.general + 1));
        }
    }
}

TEST(AudioSourcePool, LendsFirstInFirstOutAndTakesBackOnlyWhatItLent)
{
    AudioSourcePool pool;
    pool.Fill({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}); // 4 general, 6 stream
    AudioHandle a, b, stranger;
    a.source = pool.Take(SourcePoolKind::General);
    b.source = pool.Take(SourcePoolKind::General);
    EXPECT_EQ(a.source, 10);
    EXPECT_EQ(b.source, 11);
    EXPECT_EQ(pool.InUseCount(SourcePoolKind::General), 2u);

    // A return naming the wrong pool is ignored, and the handle keeps its source.
    pool.Return(&a, SourcePoolKind::Stream); // not lent from the stream pool
    EXPECT_EQ(a.source, 10);
    stranger.source = 99;
    pool.Return(&stranger, SourcePoolKind::General);
    EXPECT_EQ(stranger.source, 99);
    pool.Return(nullptr, SourcePoolKind::General);

    pool.Return(&a, SourcePoolKind::General);
    EXPECT_EQ(a.source, -1);
    pool.Return(&a, SourcePoolKind::General); // twice changes nothing
    EXPECT_EQ(pool.InUseCount(SourcePoolKind::General), 1u);
    // 10 went to the back of the pool.
    EXPECT_EQ(pool.Take(SourcePoolKind::General), 12);
    EXPECT_EQ(pool.Take(SourcePoolKind::General), 13);
    EXPECT_EQ(pool.Take(SourcePoolKind::General), 10);
    // 11 is still lent to b, so the pool is now empty.
    EXPECT_EQ(pool.Take(SourcePoolKind::General), AudioSourcePool::NoSource);
}
