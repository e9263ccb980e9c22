#pragma once
// What the launcher window needs of its host: the SDL2 window in the program, a recording fake in
// tests. Every call comes from the window's one thread.
#include <filesystem>
#include <string>
#include <vector>

namespace launcher {

enum class LauncherCursor { Arrow, Hand };

class ILauncherHost {
public:
    virtual ~ILauncherHost() = default;
    // The window's picture is out of date; draw it at the next chance.
    virtual void Invalidate() {}
    // Long work (a download) calls this often: draw when needed and handle input, without running
    // the launcher's own tick again. False when the user asked to close the launcher.
    virtual bool Pump() { return true; }
    // Starts program with the arguments (argv[0] is added by the host) in workingFolder. True only
    // when the program really started.
    virtual bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& workingFolder) = 0;
    // Opens an http or https link in the user's browser.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Minimise() {}
    virtual void SetCursor(LauncherCursor) {}
    // Ends the launcher's run after the current event.
    virtual void Quit() = 0;
};

} // namespace launcher
