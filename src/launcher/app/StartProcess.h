#pragma once
// Starting another program without a shell: the launcher starts the game, the settings program and
// the browser this way, so no argument is ever parsed by a shell.
#include <filesystem>
#include <string>
#include <vector>

namespace launcher {

// Starts program with argv = {program, arguments...} in workingFolder (empty: the current one).
// True only when the program really started (the exec succeeded); the child is reaped in the
// background when it ends.
// searchPath looks the program up in PATH as a shell would (for "xdg-open").
bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, bool searchPath = false);

} // namespace launcher
