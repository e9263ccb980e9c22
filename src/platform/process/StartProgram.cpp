/*
 * Turns a program name and its arguments into a posix_spawn call, and builds the link opener and
 * the settings start on top of it. Each start ends in Spawn, which either hands the child's id to
 * the caller or leaves a detached thread to wait for it. The opener's name is the shared state
 * here, kept under a mutex because it can be replaced while another thread opens a link.
 */
#include "platform/process/StartProgram.h"

#include "platform/base/MessageBox.h"

#include <spawn.h>

#include <cerrno>

#include <cstdlib>
#include <mutex>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

std::string NoSettingsProgramText(const std::string& settingsFile)
{
    return "There is no settings program here. The game's settings are in the file\n" + settingsFile +
           "\nTo change them, close the game, edit that file with a text editor and start the game again.";
}

namespace {

std::mutex g_openerMutex;
std::string g_opener = "xdg-open";

} // namespace

namespace {

// Starts the program; the child's id goes to pidOut when given (the caller waits for it), else the
// child is reaped in the background when it ends, so it never lingers as a zombie.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
           bool searchPath, int* pidOut, int* error)
{
    if (program.empty()) {
        if (error)
            *error = ENOENT;
        return false;
    }
    // posix_spawn takes an array of char* ended by a null pointer. The pointers refer to the
    // caller's strings, which outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change is carried out in the child, so this process keeps its own current folder.
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    // glibc reports a failed exec (missing file, no permission) as the result of posix_spawn.
    const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The posix_spawn functions return the error number instead of setting errno, so rc itself
    // goes to the caller.
    if (rc != 0) {
        if (error)
            *error = rc;
        return false;
    }
    if (pidOut)
        *pidOut = int(pid);
    else
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool searchPath, int* pidOut)
{
    return Spawn(program, arguments, {}, searchPath, pidOut, nullptr);
}

bool StartProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder, bool searchPath, int* error)
{
    return Spawn(program, arguments, workingFolder, searchPath, nullptr, error);
}

bool IsOpenableUrl(const std::string& url)
{
    auto startsNoCase = [&](const char* prefix) {
        std::size_t i = 0;
        for (; prefix[i]; ++i) {
            if (i >= url.size())
                return false;
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    std::size_t hostStart = 0;
    if (startsNoCase("https://"))
        hostStart = 8;
    else if (startsNoCase("http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/')
        return false;
    // Read as unsigned, bytes from 0x80 up pass; as negative chars they would fall under the 0x20
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

void SetUrlOpener(const std::string& program)
{
    std::lock_guard lock(g_openerMutex);
    g_opener = program.empty() ? "xdg-open" : program;
}

bool OpenUrl(const std::string& url, int* pid)
{
    if (!IsOpenableUrl(url))
        return false;
    // The name is copied so that the lock is not held while the opener starts.
    std::string opener;
    {
        std::lock_guard lock(g_openerMutex);
        opener = g_opener;
    }
    return StartProgram(opener, {url}, true, pid);
}

bool StartSettingsProgram(const std::string& settingsFile, const std::string& title)
{
    const char* program = std::getenv("WYRMFALL_SETTINGS_PROGRAM");
    // The whole value is taken as one program name: "tool -x" would be looked up as a file of that
    // name, not split into arguments.
    if (!program || !*program) {
        ShowMessageBox(NoSettingsProgramText(settingsFile), title, MB_Ok | MB_IconInformation);
        return false;
    }
    if (!StartProgram(program, {}, true)) {
        ShowMessageBox(std::string("The settings program could not be started: ") + program, title,
                       MB_Ok | MB_IconError);
        return false;
    }
    return true;
}

} // namespace platform
