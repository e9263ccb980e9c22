/*
 * Writes each log line to the enabled outputs: standard error, a file and a sink. One mutex guards
 * the settings and the writing, so lines from several threads do not mix.
 */
#include "launcher/base/LauncherLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace launcher {

namespace {
std::mutex g_mutex;
std::filesystem::path g_file;
std::function<void(std::string_view)> g_sink;
bool g_standardError = true;
} // namespace

void LauncherLogWrite(std::string_view text)
{
    std::lock_guard lock(g_mutex);
    if (g_standardError)
        std::fprintf(stderr, "[launcher] %.*s\n", static_cast<int>(text.size()), text.data());
    if (!g_file.empty()) {
        // Opened and closed for each line, so a line has left the stdio buffer before the call
        // returns. If the file cannot be opened, the other outputs still get the line.
        if (std::FILE* f = std::fopen(g_file.c_str(), "ab")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fputc('\n', f);
            std::fclose(f);
        }
    }
    // Called with g_mutex held, which is not recursive: a sink must not log or call the setters
    // here.
    if (g_sink)
        g_sink(text);
}

void SetLauncherLogFile(const std::filesystem::path& path)
{
    std::lock_guard lock(g_mutex);
    g_file = path;
}

void SetLauncherLogSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void SetLauncherLogToStandardError(bool on)
{
    std::lock_guard lock(g_mutex);
    g_standardError = on;
}

} // namespace launcher
