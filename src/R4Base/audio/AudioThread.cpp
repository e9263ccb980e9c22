/*
 * Carries each playing sound from its start request to its removal. Requests wait in m_queue under
 * a mutex; a tick swaps them out, runs them in order and then advances the handles in m_active, a
 * map keyed by source id that belongs to the ticking thread. A streamed handle's chunks are taken
 * from its list under the decoder's data mutex and pass through m_scratch into OpenAL buffers. A
 * handle that ends is removed by a request the worker queues to itself, so it leaves the map on
 * the following tick.
 */
#include "R4Base/audio/AudioThread.h"

#include "R4Base/audio/AudioAsset.h"
#include "R4Base/audio/AudioDecoderThread.h"
#include "R4Base/audio/CheckALError.h"
#include "R4Base/audio/StreamedAudioHandle.h"
#include "R4Base/log/Clock.h"

#include <AL/al.h>

#include <algorithm>

namespace {

float ClampGain(float g) { return std::clamp(g, 0.0f, 1.0f); }

// Only kind is tested before the static_cast, so no other handle type may carry Streamed.
StreamedAudioHandle* AsStream(AudioHandle* h)
{
    return h->kind == AudioHandleKind::Streamed ? static_cast<StreamedAudioHandle*>(h) : nullptr;
}

} // namespace

AudioThread::AudioThread() = default;

AudioThread::~AudioThread()
{
    StopDecoder();
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

void AudioThread::Post(AudioRequest request)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(request));
}

void AudioThread::QueueRemove(const std::shared_ptr<AudioHandle>& handle)
{
    if (!handle || handle->source == -1)
        return;
    Post(AudioRequest{{}, handle, AudioRequestKind::StopAndRemove});
}

void AudioThread::AttachDecoder(bool start)
{
    StopDecoder();
    m_decoder = std::make_unique<AudioDecoderThread>();
    if (start)
        m_decoder->Start();
}

void AudioThread::StopDecoder()
{
    if (!m_decoder)
        return;
    m_decoder->Stop(true);
    m_decoder.reset();
}

std::shared_ptr<AudioHandle> AudioThread::Active(std::uint32_t source) const
{
    auto it = m_active.find(source);
    return it == m_active.end() ? nullptr : it->second;
}

void AudioThread::Run()
{
    float previous = GetTimeSeconds();
    AttachDecoder(true);
    RunTicks([&] {
        ExecuteRequests();
        // Advance gets the measured time since the last tick, not a nominal 20 ms, so a late tick
        // does not stretch delays or fades.
        const float now = GetTimeSeconds();
        Advance(now - previous);
        previous = now;
    });
    StopDecoder();
    m_scratch = AudioChunk{};
    m_active.clear();
    m_local.clear();
}

void AudioThread::Tick(float dt)
{
    ExecuteRequests();
    Advance(dt);
}

void AudioThread::ExecuteRequests()
{
    {
        std::lock_guard lock(m_mutex);
        // m_local is empty at this point, so the swap leaves an empty queue, and the lock is not
        // held while requests run. Whatever a request posts waits for the next tick.
        m_local.swap(m_queue);
    }
    for (auto& request : m_local) {
        switch (request.kind) {
        case AudioRequestKind::RunJob:
            if (request.job)
                request.job(request.handle.get());
            break;
        case AudioRequestKind::StopAndRemove:
            if (request.handle)
                RemoveHandle(request.handle);
            break;
        case AudioRequestKind::Start:
            if (request.handle)
                StartHandle(request.handle);
            break;
        }
    }
    m_local.clear();
}

void AudioThread::RemoveHandle(const std::shared_ptr<AudioHandle>& handle)
{
    StopAndDetachSource(static_cast<ALuint>(handle->source));
    if (auto* stream = AsStream(handle.get())) {
        if (m_decoder)
            m_decoder->Post({std::static_pointer_cast<StreamedAudioHandle>(handle), DecoderRequestKind::Remove});
        // The detach above took every buffer off the source; a later StartHandle refills this list
        // from the full set.
        stream->freeBuffers.clear();
    }
    // The entry must match by handle as well as by source. A second removal request for the same
    // handle finds nothing here and erases nothing.
    auto it = m_active.find(static_cast<std::uint32_t>(handle->source));
    if (it != m_active.end() && it->second == handle)
        m_active.erase(it);
    handle->playing.exchange(false);
}

void AudioThread::StartHandle(const std::shared_ptr<AudioHandle>& handle)
{
    const auto s = static_cast<ALuint>(handle->source);
    StopAndDetachSource(s);
    handle->started = false;
    handle->finished = false;

    if (auto* stream = AsStream(handle.get())) {
        if (stream->buffersCreated) {
            stream->freeBuffers.assign(stream->buffers.begin(), stream->buffers.end());
        } else {
            for (std::size_t i = 0; i < StreamedAudioHandle::BufferCount; ++i) {
                ALuint id = static_cast<ALuint>(-1);
                alGenBuffers(1, &id);
                if (!CHECK_AL_ERROR() && id != static_cast<ALuint>(-1)) {
                    stream->buffers.push_back(id);
                    stream->freeBuffers.push_back(id);
                }
            }
            // Not tried again: a stream that got fewer buffers keeps playing with those.
            stream->buffersCreated = true;
        }
        if (m_decoder) {
            {
                std::lock_guard lock(m_decoder->DataMutex());
                stream->Prefill();
            }
            m_decoder->Post({std::static_pointer_cast<StreamedAudioHandle>(handle), DecoderRequestKind::Add});
        }
        // started is still false, so this call queues chunks but returns before the end-of-play
        // test.
        UpdateHandle(handle, m_scratch);
    }
    m_active[s] = handle;
}

void AudioThread::UpdateHandle(const std::shared_ptr<AudioHandle>& handle, AudioChunk& scratch)
{
    const auto s = static_cast<ALuint>(handle->source);
    auto* stream = AsStream(handle.get());
    if (stream) {
        ALint processed = 0;
        alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
        if (!CHECK_AL_ERROR()) {
            for (ALint i = 0; i < processed; ++i) {
                ALuint id = 0;
                alSourceUnqueueBuffers(s, 1, &id);
                if (!CHECK_AL_ERROR())
                    stream->freeBuffers.push_back(id);
            }
        }
        // Each pass tries one chunk on the front buffer. An empty or refused chunk is dropped,
        // while the buffer stays in front for the next one. The lock covers only the move out of
        // the list, so the upload does not hold up the decoder.
        while (!stream->freeBuffers.empty() && m_decoder) {
            {
                std::lock_guard lock(m_decoder->DataMutex());
                if (stream->chunks.empty())
                    break;
                scratch = std::move(stream->chunks.front());
                stream->chunks.pop_front();
            }
            if (scratch.size == 0)
                continue;
            const ALuint id = stream->freeBuffers.front();
            alBufferData(id, handle->asset->alFormat, scratch.bytes.data(), scratch.size, handle->asset->sampleRate);
            if (CHECK_AL_ERROR())
                continue;
            alSourceQueueBuffers(s, 1, &id);
            if (CHECK_AL_ERROR())
                continue;
            stream->freeBuffers.pop_front();
        }
    }

    if (!handle->started || handle->finished)
        return;
    // A rewound source reports AL_INITIAL, which does not count as an end; only AL_STOPPED does.
    ALint state = AL_INITIAL;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (CHECK_AL_ERROR() || state != AL_STOPPED)
        return;
    if (stream) {
        // Without a decoder no more data can arrive, so a stop then counts as the end.
        bool ended = true;
        if (m_decoder) {
            std::lock_guard lock(m_decoder->DataMutex());
            ended = stream->StreamEnded();
        }
        if (!ended) {
            // The source played everything it had before the decoder caught up: a stall, not the
            // end. Start it again once data is queued (this tick's or a later one's).
            ALint queued = 0;
            alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
            if (!CHECK_AL_ERROR() && queued > 0) {
                alSourcePlay(s);
                CHECK_AL_ERROR();
            }
            return;
        }
    }
    handle->finished = true;
}

void AudioThread::Advance(float dt)
{
    for (auto& [id, handle] : m_active) {
        AudioHandle& h = *handle;
        if (h.state != HANDLE_FINISHED) {
            UpdateHandle(handle, m_scratch);
            h.timer += dt;
            const ALuint s = id;
            SoundSettings& settings = *h.settings;
            // The states are tested by separate ifs, so one tick can pass through several. With
            // delay and fadeIn both 0, a waiting handle starts, resets its timer, meets 0 >= 0 and
            // is playing at maxGain in the same tick.
            if (h.state == HANDLE_WAITING && h.timer >= h.delay) {
                h.started = true;
                h.finished = false;
                ALint st = AL_INITIAL;
                alGetSourcei(s, AL_SOURCE_STATE, &st);
                // Clears an error from the query, so the check after alSourcePlay reports only its
                // own.
                alGetError();
                if (st != AL_PLAYING) {
                    alSourcePlay(s);
                    CHECK_AL_ERROR();
                }
                h.timer = 0;
                h.state = HANDLE_FADING_IN;
            }
            if (h.state == HANDLE_FADING_IN) {
                float g;
                if (h.timer >= h.fadeIn) {
                    h.timer = 0;
                    h.state = HANDLE_PLAYING;
                    g = settings.maxGain;
                } else {
                    // With fadeIn 2, maxGain 0.8 and timer 0.5 this gives 0.5 / 2 * 0.8 = 0.2.
                    g = h.fadeIn > 0 ? h.timer / h.fadeIn * settings.maxGain : 0.0f;
                }
                const float gain = ClampGain(g);
                settings.gain = gain;
                alSourcef(s, AL_GAIN, gain);
                CHECK_AL_ERROR();
            }
            // finished means the source has already run out of data, so this fade-out is silent;
            // it keeps the handle for fadeOut more seconds before removal. A looping sound does
            // not leave the playing state here.
            if (h.state == HANDLE_PLAYING && !settings.looping && h.finished) {
                h.timer = 0;
                h.state = HANDLE_FADING_OUT;
            }
            if (h.state == HANDLE_FADING_OUT) {
                if (h.timer >= h.fadeOut) {
                    h.timer = 0;
                    h.state = HANDLE_FINISHED;
                    settings.gain = 0.0f;
                    alSourcef(s, AL_GAIN, 0.0f);
                } else {
                    // With fadeOut 2, maxGain 0.8 and timer 0.5 this gives 1.5 / 2 * 0.8 = 0.6.
                    const float g = h.fadeOut > 0 ? (h.fadeOut - h.timer) / h.fadeOut * settings.maxGain : 0.0f;
                    const float gain = ClampGain(g);
                    settings.gain = gain;
                    alSourcef(s, AL_GAIN, gain);
                }
                CHECK_AL_ERROR();
            }
        }
        // Removal is queued because erasing from m_active here would invalidate the loop's
        // iterator. The next tick runs its requests before it advances handles, so the entry is
        // gone by then.
        if (h.state == HANDLE_FINISHED)
            QueueRemove(handle);
    }
}
