/*
 * Keeps streamed handles filled with PCM from a table keyed by source id. Post() only appends a
 * request; the next Tick() takes the whole queue, applies it in order and then tops up the
 * registered handles. m_mutex guards the queue and m_dataMutex the chunks, and no code here holds
 * both at once.
 */
#include "R4Base/audio/AudioDecoderThread.h"

#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/audio/StreamedAudioHandle.h"

AudioDecoderThread::~AudioDecoderThread()
{
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

void AudioDecoderThread::Post(DecoderRequest request)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(request));
}

void AudioDecoderThread::Run()
{
    RunTicks([this] { Tick(); });
    m_table.clear();
    m_local.clear();
}

void AudioDecoderThread::Tick()
{
    {
        std::lock_guard lock(m_mutex);
        // m_local is empty here, so the swap empties the queue and Post() is blocked only briefly.
        m_local.swap(m_queue);
    }
    for (auto& request : m_local) {
        if (!request.handle)
            continue;
        const auto id = static_cast<std::uint32_t>(request.handle->source);
        if (request.kind == DecoderRequestKind::Add) {
            m_table[id] = request.handle;
        } else {
            {
                std::lock_guard lock(m_dataMutex);
                request.handle->chunks.clear();
            }
            // Only this handle's entry: a newer handle may already sit on the same source.
            auto it = m_table.find(id);
            if (it != m_table.end() && it->second == request.handle)
                m_table.erase(it);
        }
    }
    m_local.clear();

    // Held for the whole fill, so other users of DataMutex() wait until every handle has been
    // served.
    std::lock_guard lock(m_dataMutex);
    for (auto& [id, handle] : m_table) {
        if (handle->chunks.size() >= StreamedAudioHandle::MaxQueuedChunks)
            continue;
        const auto& stream = handle->Stream();
        if (stream.format == AudioFormat::Mp3) {
            if (handle->decoder)
                handle->DecodeMp3Chunks();
        } else if (stream.format == AudioFormat::Wav) {
            if (stream.pcmData && stream.dataSize != 0)
                handle->CopyWavChunks();
        }
    }
}
