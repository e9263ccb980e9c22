#pragma once
// The OpenAL sources of the sound manager, split into a general pool (buffered plays) and a stream
// pool (streamed plays), with the ids currently lent out of each. One mutex guards all four; it is
// taken alone (never with another audio lock held), from any thread, because play handles return
// their sources from whichever thread releases them last.
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

class AudioHandle;

enum class SourcePoolKind { General, Stream };

class AudioSourcePool {
public:
    static constexpr std::int32_t NoSource = -1;

    // Splits freshly generated sources: the last r go to the stream pool, where r is 6 for six or
    // more sources, 1 for two to five, and 0 for a single one; the rest, in order, are general.
    void Fill(const std::vector<std::uint32_t>& sources);
    // Empties pools and in-use sets and gives back the pooled ids, for deletion. A source still lent
    // out at that point is forgotten; its handle's later return finds nothing to do.
    std::vector<std::uint32_t> Clear();

    // The id at the front of the pool, now lent out; NoSource when the pool is empty.
    std::int32_t Take(SourcePoolKind kind);
    // Puts a lent source back at the end of its pool and sets the handle's source to NoSource.
    // Nothing when the handle is null, holds no source, or its source is not lent from that pool.
    void Return(AudioHandle* handle, SourcePoolKind kind);

    std::size_t FreeCount(SourcePoolKind kind) const;
    std::size_t InUseCount(SourcePoolKind kind) const;

private:
    std::deque<std::uint32_t>& Pool(SourcePoolKind k) { return k == SourcePoolKind::General ? m_general : m_stream; }
    std::set<std::uint32_t>& InUse(SourcePoolKind k) { return k == SourcePoolKind::General ? m_generalInUse : m_streamInUse; }

    mutable std::mutex m_mutex;
    std::deque<std::uint32_t> m_general;
    std::deque<std::uint32_t> m_stream;
    std::set<std::uint32_t> m_generalInUse;
    std::set<std::uint32_t> m_streamInUse;
};
