#pragma once
// The only thread that drives OpenAL sources for playback. Every 20 ms it carries out the requests
// the main thread posted (start, stop and remove, run a job), feeds streamed handles from the
// decoder worker's chunks, and advances each active handle through its delay, fade-in, playing and
// fade-out states.
//
// Tick(dt) is one tick's work with dt seconds since the previous one. Run() calls it on the 20 ms
// grid with the engine clock; a test may instead call AttachDecoder and Tick itself without
// starting the thread (and step the decoder's Tick too).
#include "R4Base/audio/AudioChunk.h"
#include "R4Base/audio/AudioRequest.h"
#include "R4Base/thread/Thread.h"

#include <map>
#include <memory>
#include <vector>

class AudioDecoderThread;
class StreamedAudioHandle;

class AudioThread final : public Thread {
public:
    AudioThread();
    // Deletes a decoder still held and drops the queued requests (and with them their handles).
    // The owner stops the worker with Stop(true) first.
    ~AudioThread() override;

    // Queues a request for the next tick; never waits and does not wake the worker.
    void Post(AudioRequest request);
    // Queues the stop and removal of handle; dropped for a null handle or one without a source.
    void QueueRemove(const std::shared_ptr<AudioHandle>& handle);

    // One tick: the queued requests in order, then every active handle advanced by dt seconds.
    void Tick(float dt);
    // Feeds a streamed handle's free buffers from its chunks, then notices a started source that
    // has stopped: at the real end that marks the handle finished; a stream that merely ran out of
    // queued data before its end is started again instead.
    void UpdateHandle(const std::shared_ptr<AudioHandle>& handle, AudioChunk& scratch);

    // Gives the worker a decoder (replacing and deleting one already held); started when start is
    // true. Run does this itself.
    void AttachDecoder(bool start);
    AudioDecoderThread* Decoder() const { return m_decoder.get(); }

    // The active handles; only for the thread that runs the ticks (or a test stepping them).
    std::shared_ptr<AudioHandle> Active(std::uint32_t source) const;
    std::size_t ActiveCount() const { return m_active.size(); }

protected:
    void Run() override;

private:
    void ExecuteRequests();
    void StartHandle(const std::shared_ptr<AudioHandle>& handle);
    void RemoveHandle(const std::shared_ptr<AudioHandle>& handle);
    void Advance(float dt);
    void StopDecoder();

    std::vector<AudioRequest> m_queue; // guarded by m_mutex
    std::unique_ptr<AudioDecoderThread> m_decoder;
    std::vector<AudioRequest> m_local;
    std::map<std::uint32_t, std::shared_ptr<AudioHandle>> m_active;
    AudioChunk m_scratch;
};
