/*
 * Exercises how playback handles hold an OpenAL source taken from a shared pool, and how the free
 * count follows the handle's lifetime. The buffered test goes through Create, which takes the
 * source itself; the streamed test sets source and pool by hand, so the return at destruction is
 * tried without any playback.
 */
#include "R4Base/audio/BufferedAudioAsset.h"
#include "R4Base/audio/BufferedAudioHandle.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "tests/R4Base/audio/AudioTestRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST(PlayHandle, BufferedHandleNeedsAnAssetAndAFreeGeneralSource)
{
    AudioTestRig rig;
    auto& pool = rig.Mgr().Sources();
    auto asset = rig.Mgr().GetBufferedAsset(rig.ToneWav("a.wav", 0.05));
    ASSERT_TRUE(asset);
    EXPECT_FALSE(BufferedAudioHandle::Create(nullptr, pool));

    const auto free = pool.FreeCount(SourcePoolKind::General);
    {
        auto handle = BufferedAudioHandle::Create(asset, pool);
        ASSERT_TRUE(handle);
        EXPECT_NE(handle->source, -1);
        EXPECT_EQ(handle->state, HANDLE_CREATED);
        EXPECT_EQ(pool.FreeCount(SourcePoolKind::General), free - 1);
    }
    EXPECT_EQ(pool.FreeCount(SourcePoolKind::General), free) << "the source came back with the handle";

    // Drains the general sources without keeping their ids, so the next Create has a valid asset
    // but no source and must give null.
    while (pool.Take(SourcePoolKind::General) != AudioSourcePool::NoSource) {
    }
    EXPECT_FALSE(BufferedAudioHandle::Create(asset, pool));
    rig.Mgr().ReleaseAsset(asset.get());
}

TEST(PlayHandle, StreamedHandleReturnsItsSourceWithOrWithoutBuffers)
{
    AudioTestRig rig;
    auto& pool = rig.Mgr().Sources();
    LogCapture log;
    {
        auto never = std::make_shared<StreamedAudioHandle>();
        never->source = pool.Take(SourcePoolKind::Stream);
        never->pool = &pool;
        // The stream pool goes from 6 free to 5 here, and back to 6 when the block ends.
        EXPECT_EQ(pool.FreeCount(SourcePoolKind::Stream), 5u);
    }
    EXPECT_EQ(pool.FreeCount(SourcePoolKind::Stream), 6u);
    {
        auto returned = std::make_shared<StreamedAudioHandle>();
        returned->source = -1; // already given back: no OpenAL call at all
    }
    EXPECT_EQ(log.Count(), 0u) << "no OpenAL error on the way";
}
