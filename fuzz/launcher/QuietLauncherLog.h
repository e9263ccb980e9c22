#pragma once
// The launcher logs what it refuses, so a hostile input can make every run log: the fuzz targets
// count the lines instead of printing them.
#include "launcher/base/LauncherLog.h"

#include <cstddef>

inline std::size_t LauncherLogLines = 0;

inline void QuietLauncherLog()
{
    launcher::SetLauncherLogToStandardError(false);
    launcher::SetLauncherLogSink([](std::string_view) { ++LauncherLogLines; });
}
