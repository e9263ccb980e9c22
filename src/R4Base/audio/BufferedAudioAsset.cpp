/*
 * Parses a WAV file, uploads its samples to an OpenAL buffer and deletes that buffer together with
 * the asset.
 */
#include "R4Base/audio/BufferedAudioAsset.h"

#include "R4Base/audio/CheckALError.h"
#include "R4Base/audio/WavFormat.h"
#include "R4Base/files/FileReader.h"
#include "platform/base/Paths.h"

#include <AL/al.h>

BufferedAudioAsset::~BufferedAudioAsset()
{
    if (buffer != NoBuffer) {
        ALuint id = buffer;
        alDeleteBuffers(1, &id);
        CHECK_AL_ERROR();
        buffer = NoBuffer;
    }
}

bool BufferedAudioAsset::Load(const std::string& name)
{
    if (!AudioNameHasExtension(name, ".wav"))
        return false;
    FileReader file; // closed on return, whatever the result
    if (!file.Open(platform::WidenPath(name)))
        return false;
    const auto wav = ParseWav(file.Data(), file.Size());
    if (!wav)
        return false;

    ALuint id = 0;
    alGenBuffers(1, &id);
    if (CHECK_AL_ERROR())
        return false;
    // Stored before the upload, so that the destructor still deletes the buffer if alBufferData
    // fails.
    buffer = id;
    // alBufferData copies the samples, so the file need not stay mapped afterwards.
    alBufferData(id, wav->alFormat, file.Data() + wav->pcmOffset, static_cast<ALsizei>(wav->dataSize),
                 wav->sampleRate);
    if (CHECK_AL_ERROR())
        return false;

    // Set only on success; the manager's cache later looks the asset up by this name.
    fileName = name;
    alFormat = wav->alFormat;
    sampleRate = wav->sampleRate;
    return true;
}
