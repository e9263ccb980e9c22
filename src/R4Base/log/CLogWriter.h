#pragma once
// The program's one log, Log.txt in the working directory. Each call opens the file, appends one
// whole line and closes it, so the log is complete on disk after every line. Calls from the main
// and the audio threads are serialised and never interleave.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

// The log file's name; empty until a run is begun, and nothing is logged while it is empty.
extern std::string LogFileName;

class CLogWriter {
public:
    virtual ~CLogWriter() = default;

    // Appends "    [hh:mm:ss] text\r\n". An empty text or an empty LogFileName writes nothing.
    static void Write(const char* text, std::size_t length);
    static void Write(std::string_view text) { Write(text.data(), text.size()); }

    // Start of a run: sets LogFileName to name, starts the file afresh when it has grown past
    // 256000 bytes, and writes the dashed line and the begin record.
    static void BeginRun(const std::string& name = "Log.txt");
    // End of a run: the end record and the dashed line.
    static void EndRun();

    // Tests read what is logged: the sink gets each message (without time stamp) whether or not a
    // file is written. Null removes it. Serialised with the writes.
    static void SetCaptureSink(std::function<void(std::string_view)> sink);
};

extern CLogWriter LogWriter;

// Formats with {} placeholders and writes the result as one log line.
template <typename... Args>
void WriteLog(fmt::format_string<Args...> format, Args&&... args)
{
    CLogWriter::Write(fmt::format(format, std::forward<Args>(args)...));
}
