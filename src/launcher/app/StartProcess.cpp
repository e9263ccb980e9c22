/*
 * Passes a start request to the platform layer and, when it fails, logs the program with the
 * system's text for the error number. The caller only sees true or false.
 */
#include "launcher/app/StartProcess.h"

#include "launcher/base/LauncherLog.h"
#include "platform/process/StartProgram.h"

#include <cstring>

namespace launcher {

bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, bool searchPath)
{
    int error = 0;
    if (platform::StartProgramIn(program.string(), arguments, workingFolder.string(), searchPath, &error))
        return true;
    LauncherLog("Cannot start {}: {}", program.string(), std::strerror(error));
    return false;
}

} // namespace launcher
