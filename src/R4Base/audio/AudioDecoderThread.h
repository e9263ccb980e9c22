#pragma once
// Keeps every registered streamed handle supplied with PCM: each 20 ms tick tops its chunk queue up
// to 8, decoding MP3 or copying WAV PCM, and rewinds looping streams. Created, started, fed and
// stopped by the audio worker. Tick() is one tick's work, so a test can step it without the thread.
#include "R4Base/audio/DecoderRequest.h"
#include "R4Base/thread/Thread.h"

#include <map>
#include <vector>

class AudioDecoderThread final : public Thread {
public:
    AudioDecoderThread() = default;
    ~AudioDecoderThread() override;

    // Queues a request for the next tick; does not wake the worker.
    void Post(DecoderRequest request);

    // Carries out the queued requests, then fills every registered handle under the data mutex.
    void Tick();

    // Guards the chunk queue, read state, decoder and end flag of every registered handle.
    std::mutex& DataMutex() { return m_dataMutex; }
    // Registered handles; only for the thread that runs the ticks (or a test stepping them).
    std::size_t RegisteredCount() const { return m_table.size(); }

protected:
    void Run() override;

private:
    std::mutex m_dataMutex;
    std::vector<DecoderRequest> m_queue; // guarded by m_mutex
    std::vector<DecoderRequest> m_local;
    std::map<std::uint32_t, std::shared_ptr<StreamedAudioHandle>> m_table;
};
