/*
 * Hands the log writer a sink that copies each line into a vector under a mutex; every query takes
 * the same mutex, so reading while another thread logs is orderly.
 */
#include "tests/support/LogCapture.h"

#include "R4Base/log/CLogWriter.h"

LogCapture::LogCapture()
{
    CLogWriter::SetCaptureSink([this](std::string_view line) {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    });
}

// The sink holds this object's pointer, so it is detached before the members go.
LogCapture::~LogCapture() { CLogWriter::SetCaptureSink(nullptr); }

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::Has(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& l : m_lines)
        if (l == text)
            return true;
    return false;
}

bool LogCapture::Contains(std::string_view part) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& l : m_lines)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

std::size_t LogCapture::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.size();
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}
