/*
 * Stops the source first, because OpenAL refuses to change AL_BUFFER while it is playing.
 */
#include "R4Base/audio/AudioHandle.h"

#include "R4Base/audio/CheckALError.h"

#include <AL/al.h>

void StopAndDetachSource(std::uint32_t source)
{
    alSourceStop(source);
    CHECK_AL_ERROR();
    alSourceRewind(source);
    CHECK_AL_ERROR();
    alSourcei(source, AL_BUFFER, 0);
    CHECK_AL_ERROR();
}
