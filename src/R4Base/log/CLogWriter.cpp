/*
 * Appends time-stamped lines and run markers to the file that LogFileName names, opening and
 * closing it within each call. One mutex guards the name, the capture sink and the file access,
 * and the methods here take it before touching them. BeginRun sets the name that Write and EndRun
 * depend on; when the file can be neither opened nor created, the record is dropped silently.
 */
#include "R4Base/log/CLogWriter.h"

#include "R4Base/files/FileWriter.h"

#include <ctime>
#include <filesystem>
#include <mutex>

std::string LogFileName;
CLogWriter LogWriter;

namespace {

// Built on first use, so it exists even when another file's static initialiser logs.
std::mutex& LogMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(std::string_view)>& Sink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

constexpr std::string_view DashedLine =
    "---------------------------------------------------------------------------\r\n";
constexpr std::int64_t MaxLogSize = 256000;

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

// Opens the existing log or creates it; false when neither works.
bool OpenLog(FileWriter& file)
{
    const std::filesystem::path path(LogFileName);
    return file.Open(path) || file.Create(path);
}

// Seeks to the end first so that existing text is kept, whatever position opening leaves.
void Append(FileWriter& file, std::string_view text)
{
    file.Seek(0, FILE_END_ORIGIN);
    file.Write(text.data(), static_cast<std::int64_t>(text.size()));
}

} // namespace

void CLogWriter::Write(const char* text, std::size_t length)
{
    if (!text || length == 0)
        return;
    std::lock_guard lock(LogMutex());
    // The sink runs with the mutex held, so it must not log or replace itself: the mutex is not
    // recursive.
    if (Sink())
        Sink()(std::string_view(text, length));
    if (LogFileName.empty())
        return;
    FileWriter file;
    if (!OpenLog(file))
        return;
    const std::tm tm = LocalNow();
    const std::string line =
        fmt::format("    [{:02}:{:02}:{:02}] {}\r\n", tm.tm_hour, tm.tm_min, tm.tm_sec, std::string_view(text, length));
    Append(file, line);
    file.Close();
}

void CLogWriter::BeginRun(const std::string& name)
{
    std::lock_guard lock(LogMutex());
    LogFileName = name;
    FileWriter file;
    if (!OpenLog(file))
        return;
    // Checked only here, so a long run can grow past the limit; a file of exactly 256000 bytes is
    // kept.
    if (file.Size() > MaxLogSize) {
        file.Close();
        std::error_code ec;
        std::filesystem::remove(file.Path(), ec);
        if (!file.Create(std::filesystem::path(LogFileName)))
            return;
    }
    const std::tm tm = LocalNow();
    Append(file, DashedLine);
    Append(file, fmt::format("// Begin writing log... [{:02}/{:02} {:02}:{:02}]\r\n", tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour, tm.tm_min));
    file.Close();
}

// LogFileName stays set, so a later Write still appends after the end record.
void CLogWriter::EndRun()
{
    std::lock_guard lock(LogMutex());
    if (LogFileName.empty())
        return;
    FileWriter file;
    if (!OpenLog(file))
        return;
    const std::tm tm = LocalNow();
    Append(file, fmt::format("// End writing log... [{:02}/{:02} {:02}:{:02}]\r\n", tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour, tm.tm_min));
    Append(file, DashedLine);
    file.Close();
}

void CLogWriter::SetCaptureSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(LogMutex());
    Sink() = std::move(sink);
}
