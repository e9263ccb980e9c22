#include "launcher/app/StartProcess.h"

#include "launcher/base/LauncherLog.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace launcher {

bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, bool searchPath)
{
    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    // glibc reports a failed exec (missing file, no exec permission) as the result of posix_spawn.
    const int rc = searchPath ? posix_spawnp(&pid, storage[0].c_str(), &actions, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, storage[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LauncherLog("Cannot start {}: {}", storage[0], std::strerror(rc));
        return false;
    }
    return true;
}

} // namespace launcher
