#pragma once
// The launcher's own log: one line per event on standard error and, when a file is set, appended to
// it. The launcher shares no code with the game, so it does not write the game's Log.txt.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace launcher {

// Writes one line. Serialised; never throws.
void LauncherLogWrite(std::string_view text);

// Also append every line to this file (empty path: standard error only).
void SetLauncherLogFile(const std::filesystem::path& path);

// Tests read the lines: the sink gets each line as written. Null removes it.
void SetLauncherLogSink(std::function<void(std::string_view)> sink);

// Whether lines also go to standard error (the default). Fuzz targets turn it off: a hostile input
// can make every call log.
void SetLauncherLogToStandardError(bool on);

template <typename... Args>
void LauncherLog(fmt::format_string<Args...> format, Args&&... args)
{
    LauncherLogWrite(fmt::format(format, std::forward<Args>(args)...));
}

} // namespace launcher
