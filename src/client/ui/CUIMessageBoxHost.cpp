/*
 * Searches the working directory for a settings program by name, ignoring letter case, and starts
 * the first match that can be run.
 */
#include "client/ui/CUIMessageBoxHost.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

bool StartSettingsProgramFromWorkingDir()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path(ec), ec)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (name != "option.exe" && name != "option")
            continue;
        const std::string path = entry.path().string();
        // Directories can carry the execute permission too, so the file type is tested as well.
        if (!entry.is_regular_file(ec) || access(path.c_str(), X_OK) != 0)
            continue;
        // Fixed program path and no arguments: nothing from outside reaches the command.
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        // A failed start moves on to the next match.
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0)
            return true;
    }
    return false;
}
