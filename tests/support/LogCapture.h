#pragma once
// Collects every log message written while it lives (no file needed), so tests can assert exact texts.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // True when some message equals text exactly.
    bool Has(std::string_view text) const;
    // True when some message contains part.
    bool Contains(std::string_view part) const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
