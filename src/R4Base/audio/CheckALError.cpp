/*
 * Reads and thereby clears the pending OpenAL error, so one failure is logged by one check only.
 */
#include "R4Base/audio/CheckALError.h"

#include "R4Base/log/CLogWriter.h"

#include <AL/al.h>

bool CheckALError(const char* sourceFile, int line)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    WriteLog("{}({}) - OpenAL error occurred: {:X}", sourceFile, line, static_cast<unsigned>(error));
    return true;
}
