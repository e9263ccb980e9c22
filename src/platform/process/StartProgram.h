#pragma once
// Starting another program without a shell, so no argument is ever parsed by one; and the two uses the
// game has for it: opening a web link, and starting the settings program.
#include <string>
#include <vector>

namespace platform {

// Starts program with argv = {program, arguments...}; searchPath looks it up in PATH. True only when
// the program really started (the exec succeeded). pid, when given, receives the child's process id and
// the caller must wait for it; without pid the child is reaped in the background when it ends.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
                  int* pid = nullptr);
// The same in a working folder (empty: the current one); the child is reaped in the background.
// error, when given, receives the errno of a start that failed.
bool StartProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder, bool searchPath, int* error = nullptr);

// True for an http:// or https:// link (scheme in any case) with a host and without blanks or control
// characters.
bool IsOpenableUrl(const std::string& url);

// Opens an openable link with the desktop's opener ("xdg-open" unless replaced), the link as its one
// argument. Other links are refused (false) and nothing is started.
bool OpenUrl(const std::string& url, int* pid = nullptr);
// Replaces the opener program (tests); empty goes back to "xdg-open".
void SetUrlOpener(const std::string& program);

// The settings program is a setting: the WYRMFALL_SETTINGS_PROGRAM environment variable names it.
// When it is unset, empty or cannot be started, a message box says so and false is returned; the
// caller goes on running. settingsFile is the file the game reads its settings from: without a settings
// program the box tells the player where it is and that it can be edited. title: the boxes' title.
bool StartSettingsProgram(const std::string& settingsFile, const std::string& title);

// The message shown when no settings program is set.
std::string NoSettingsProgramText(const std::string& settingsFile);

} // namespace platform
