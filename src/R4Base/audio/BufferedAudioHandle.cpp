/*
 * Pairs an asset with a borrowed general source, and gives the source back when the last owner
 * drops the handle.
 */
#include "R4Base/audio/BufferedAudioHandle.h"

#include "R4Base/audio/AudioSourcePool.h"

#include <AL/al.h>

std::shared_ptr<AudioHandle> BufferedAudioHandle::Create(const std::shared_ptr<AudioAsset>& asset, AudioSourcePool& pool)
{
    if (!asset)
        return {};
    const std::int32_t source = pool.Take(SourcePoolKind::General);
    if (source == AudioSourcePool::NoSource)
        return {};
    auto handle = std::make_shared<BufferedAudioHandle>();
    handle->source = source;
    handle->pool = &pool;
    handle->asset = asset;
    return handle;
}

BufferedAudioHandle::~BufferedAudioHandle()
{
    if (source == -1)
        return;
    const auto s = static_cast<ALuint>(source);
    // The source is silenced and detached before Return, because from then on another Create may
    // take it, possibly on another thread.
    alSourceStop(s);
    alGetError();
    alSourceRewind(s);
    alGetError();
    alSourcei(s, AL_BUFFER, 0);
    alGetError();
    if (pool)
        pool->Return(this, SourcePoolKind::General);
}
