/*
 * Turns a mapped MP3 or WAV into a bounded queue of PCM chunks for one play. OpenStream must
 * succeed first, since the other functions use the asset it binds; Prefill then starts from the
 * beginning and the two fill functions top the queue up. The end of a pass travels through the
 * queue as an empty chunk, behind the data it follows. endOfData keeps a finished stream from
 * queueing that marker again.
 */
#include "R4Base/audio/StreamedAudioHandle.h"

#include "R4Base/audio/AudioSourcePool.h"
#include "R4Base/audio/CheckALError.h"
#include "R4Base/audio/Mp3MemoryIo.h"
#include "R4Base/audio/StreamedAudioAsset.h"
#include "R4Base/files/FileReader.h"

#include <AL/al.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>

StreamedAudioHandle::StreamedAudioHandle()
{
    kind = AudioHandleKind::Streamed;
    buffers.reserve(BufferCount);
}

StreamedAudioHandle::~StreamedAudioHandle()
{
    // Without a source there is nothing to undo in OpenAL, and only the decoder is closed.
    if (source != -1) {
        // Detaching comes first because OpenAL refuses to delete a buffer that is still attached
        // to a source.
        StopAndDetachSource(static_cast<std::uint32_t>(source));
        // Deleted one at a time, because a single call for the whole list would delete none of
        // them if one name failed.
        for (ALuint id : buffers) {
            alDeleteBuffers(1, &id);
            CHECK_AL_ERROR();
        }
        if (pool)
            pool->Return(this, SourcePoolKind::Stream);
    }
    if (decoder)
        mpg123_delete(decoder);
}

StreamedAudioAsset& StreamedAudioHandle::Stream() const
{
    // The cast is unchecked; it relies on OpenStream having bound a streamed asset.
    return static_cast<StreamedAudioAsset&>(*asset);
}

bool StreamedAudioHandle::OpenStream(const std::shared_ptr<StreamedAudioAsset>& stream)
{
    if (!stream || !stream->file)
        return false;
    if (stream->format == AudioFormat::Mp3) {
        int err = MPG123_OK;
        mpg123_handle* mh = mpg123_new(nullptr, &err);
        if (!mh)
            return false;
        StreamReadState state{stream->file.get(), 0};
        // The read state lives in this handle, which never moves; the decoder keeps its address.
        readState = state;
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0); // decoding problems are not logged
        // The accepted formats are cleared before one is added, so the decoder can deliver only
        // the format the asset announces. The callbacks must be installed before the handle is
        // opened, because opening already reads through them.
        const bool ok = mpg123_format_none(mh) == MPG123_OK
                        && mpg123_format(mh, stream->sampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK
                        && mpg123_replace_reader_handle(mh, &Mp3MemoryRead, &Mp3MemorySeek, nullptr) == MPG123_OK
                        && mpg123_open_handle(mh, &readState) == MPG123_OK;
        if (!ok) {
            mpg123_delete(mh);
            return false;
        }
        // The size belongs to the shared asset, so later plays of the same file keep the value the
        // first one stored.
        if (stream->chunkSize.load() == 0) {
            const std::size_t block = mpg123_outblock(mh);
            stream->chunkSize = block ? static_cast<std::int64_t>(block) : DefaultMp3ChunkBytes;
        }
        decoder = mh;
    } else if (stream->format == AudioFormat::Wav) {
        if (!stream->pcmData)
            return false;
        // The position counts from the start of the file, not of the PCM, so it begins at
        // pcmOffset.
        readState = StreamReadState{stream->file.get(), stream->pcmOffset};
    } else {
        return false;
    }
    asset = stream;
    return true;
}

bool StreamedAudioHandle::StreamEnded() const
{
    const auto& stream = Stream();
    // CopyWavChunks queues nothing for such a file, not even a marker, so endOfData would never be
    // set and the end has to be reported here.
    if (stream.format == AudioFormat::Wav && (!stream.pcmData || stream.dataSize == 0))
        return true;
    return endOfData && chunks.empty();
}

// Leaves endOfData and the queued chunks as they are; endOfData is cleared when the next data
// chunk is queued.
void StreamedAudioHandle::Rewind()
{
    const auto& stream = Stream();
    if (stream.format == AudioFormat::Mp3) {
        if (decoder)
            mpg123_seek(decoder, 0, SEEK_SET);
        else
            readState.position = 0;
    } else if (stream.format == AudioFormat::Wav) {
        readState.position = stream.pcmOffset;
    }
}

void StreamedAudioHandle::Prefill()
{
    Rewind();
    chunks.clear();
    if (Stream().format == AudioFormat::Mp3)
        DecodeMp3Chunks();
    else if (Stream().format == AudioFormat::Wav)
        CopyWavChunks();
}

void StreamedAudioHandle::DecodeMp3Chunks()
{
    if (!decoder || chunks.size() >= MaxQueuedChunks)
        return;
    const auto chunkBytes = static_cast<std::size_t>(Stream().chunkSize.load());
    // With 5 chunks queued there are 3 passes. An end marker uses up a pass, and so does an empty
    // read or a decoder error, which queues nothing.
    const std::size_t repeats = MaxQueuedChunks - chunks.size();
    for (std::size_t i = 0; i < repeats; ++i) {
        AudioChunk chunk;
        chunk.bytes.assign(chunkBytes, 0);
        std::size_t done = 0;
        int result;
        // MPG123_NEW_FORMAT only announces the output format, so the read is repeated to get
        // samples.
        do {
            result = mpg123_read(decoder, chunk.bytes.data(), chunkBytes, &done);
        } while (result == MPG123_NEW_FORMAT);

        // The read that reports the end can still carry the stream's last samples: they are kept
        // as a chunk, and the next read (which reports the end with nothing) queues the marker.
        if (result == MPG123_OK || (result == MPG123_DONE && done > 0)) {
            // An empty read is not the end of the stream; an empty chunk would say it is.
            if (done == 0)
                continue;
            // Cuts off the zero padding: if the last read fills 1200 bytes of a larger block, only
            // those 1200 are kept and no silence is added.
            chunk.bytes.resize(done);
            chunk.size = static_cast<std::int32_t>(done);
            chunks.push_back(std::move(chunk));
            endOfData = false;
        } else if (result == MPG123_DONE) {
            if (endOfData)
                return;
            // The marker is queued before the rewind, so it separates the two passes and the next
            // turn of this loop can already decode the start again.
            chunks.push_back(AudioChunk{});
            if (settings && settings->looping.load(std::memory_order_relaxed))
                Rewind();
            else
                endOfData = true;
        }
    }
}

void StreamedAudioHandle::CopyWavChunks()
{
    const auto& stream = Stream();
    if (!stream.pcmData || stream.dataSize == 0 || chunks.size() >= MaxQueuedChunks)
        return;
    const std::int64_t end = stream.pcmOffset + stream.dataSize;
    const std::int64_t chunkBytes = stream.chunkSize.load();
    const std::size_t wanted = MaxQueuedChunks - chunks.size();
    std::size_t made = 0;
    for (;;) {
        const std::int64_t left = readState.position < end ? end - readState.position : 0;
        // The last chunk may be short: 100000 PCM bytes with a chunk size of 73732 give chunks of
        // 73732 and 26268 bytes, then the marker.
        const std::int64_t c = std::min(left, chunkBytes);
        if (c <= 0) {
            // This point is reached only while made is below wanted, so the marker still fits
            // within MaxQueuedChunks. A looping stream goes on from its start at the next call.
            if (!endOfData) {
                chunks.push_back(AudioChunk{});
                if (settings && settings->looping.load(std::memory_order_relaxed))
                    Rewind();
                else
                    endOfData = true;
            }
            return;
        }
        const std::byte* from = readState.file->Data() + readState.position;
        AudioChunk chunk;
        chunk.bytes.resize(static_cast<std::size_t>(c));
        std::memcpy(chunk.bytes.data(), from, static_cast<std::size_t>(c));
        chunk.size = static_cast<std::int32_t>(c);
        chunks.push_back(std::move(chunk));
        readState.position += c;
        endOfData = false;
        if (++made >= wanted)
            return;
    }
}
