#pragma once
// Plays a StreamedAudioAsset through a queue of up to 8 OpenAL buffers on a source of the stream
// pool. The decoder worker fills the chunk queue; the audio worker moves chunks into free buffers.
//
// Locking: chunks, readState, decoder and endOfData are touched only under the decoder's data
// mutex (the decoding functions below expect it held); freeBuffers and buffers only on the audio
// worker.
#include "R4Base/audio/AudioChunk.h"
#include "R4Base/audio/AudioHandle.h"
#include "R4Base/audio/StreamReadState.h"

#include <deque>
#include <vector>

struct mpg123_handle_struct;
class StreamedAudioAsset;

class StreamedAudioHandle final : public AudioHandle {
public:
    static constexpr std::size_t BufferCount = 8;
    static constexpr std::size_t MaxQueuedChunks = 8;
    // Decoder output block used when mpg123 reports none.
    static constexpr std::int64_t DefaultMp3ChunkBytes = 73728;

    StreamedAudioHandle();
    // Stops and detaches the source, deletes the handle's buffers (each error logged), returns the
    // source to the stream pool, and closes the decoder.
    ~StreamedAudioHandle() override;

    // Binds the asset and prepares reading: for an MP3 a decoder told to give 16-bit stereo at the
    // asset's rate and reading the mapping through the memory callbacks (the asset's chunk size is
    // set from the decoder's block size on first use); for a WAV the read position at its PCM.
    // False for any failure or another asset format; the handle is then left without a decoder.
    // Main thread, before the handle is shared with the workers.
    bool OpenStream(const std::shared_ptr<StreamedAudioAsset>& asset);

    // Back to the start: the decoder seeks to sample 0 (moving the read position through the seek
    // callback), or the position goes to the WAV's PCM start.
    void Rewind();
    // Rewind, drop queued chunks, then fill as one decoder tick would.
    void Prefill();
    // Tops the chunk queue up to MaxQueuedChunks from the decoder. A pass that ends queues one
    // empty end marker, then rewinds when looping or sets endOfData.
    void DecodeMp3Chunks();
    // Same for a WAV, copying straight out of the mapping; at most one end marker per call.
    void CopyWavChunks();

    // Everything the stream will ever give has been handed over: its end was reached without
    // looping and its chunks are gone, or it has no PCM to give at all.
    bool StreamEnded() const;

    StreamedAudioAsset& Stream() const;

    StreamReadState readState;
    mpg123_handle_struct* decoder = nullptr;
    std::deque<std::uint32_t> freeBuffers;
    std::vector<std::uint32_t> buffers;
    std::deque<AudioChunk> chunks;
    bool buffersCreated = false;
    bool endOfData = false;
};
