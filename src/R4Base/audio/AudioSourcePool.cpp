/*
 * Lends OpenAL source ids and takes them back, moving each id between a free queue and an in-use
 * set under one mutex; ids leave at the front and return at the end, so the longest idle is reused
 * first.
 */
#include "R4Base/audio/AudioSourcePool.h"

#include "R4Base/audio/AudioHandle.h"

void AudioSourcePool::Fill(const std::vector<std::uint32_t>& sources)
{
    const std::size_t n = sources.size();
    // With 128 sources r is 6, so indices 0 to 121 go general and 122 to 127 stream.
    const std::size_t r = n >= 6 ? 6 : (n >= 2 ? 1 : 0);
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < n; ++i)
        (i < n - r ? m_general : m_stream).push_back(sources[i]);
}

std::vector<std::uint32_t> AudioSourcePool::Clear()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> all(m_general.begin(), m_general.end());
    all.insert(all.end(), m_stream.begin(), m_stream.end());
    m_general.clear();
    m_stream.clear();
    m_generalInUse.clear();
    m_streamInUse.clear();
    return all;
}

std::int32_t AudioSourcePool::Take(SourcePoolKind kind)
{
    std::lock_guard lock(m_mutex);
    auto& pool = Pool(kind);
    if (pool.empty())
        return NoSource;
    const std::uint32_t id = pool.front();
    pool.pop_front();
    InUse(kind).insert(id);
    return static_cast<std::int32_t>(id);
}

void AudioSourcePool::Return(AudioHandle* handle, SourcePoolKind kind)
{
    if (!handle || handle->source == NoSource)
        return;
    std::lock_guard lock(m_mutex);
    const auto id = static_cast<std::uint32_t>(handle->source);
    // The erase doubles as the test that this pool lent the id, so a second return, or one after
    // Clear, cannot queue it twice.
    if (InUse(kind).erase(id) == 0)
        return;
    Pool(kind).push_back(id);
    handle->source = NoSource;
}

std::size_t AudioSourcePool::FreeCount(SourcePoolKind kind) const
{
    std::lock_guard lock(m_mutex);
    return kind == SourcePoolKind::General ? m_general.size() : m_stream.size();
}

std::size_t AudioSourcePool::InUseCount(SourcePoolKind kind) const
{
    std::lock_guard lock(m_mutex);
    return kind == SourcePoolKind::General ? m_generalInUse.size() : m_streamInUse.size();
}
