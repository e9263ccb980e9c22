#include "R4Base/bird/TextScanner.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
constexpr std::size_t kMaxNumberLength = 64;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
} // namespace

bool TextScanner::SkipBlanks()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
    return m_pos < m_text.size();
}

std::string_view TextScanner::TakeToken()
{
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
        ++m_pos;
    return m_text.substr(start, m_pos - start);
}

TextScanner::Result TextScanner::Literal(std::string_view word)
{
    if (!SkipBlanks())
        return Result::End;
    if (m_text.substr(m_pos, word.size()) != word)
        return Result::Mismatch;
    m_pos += word.size();
    return Result::Ok;
}

TextScanner::Result TextScanner::Int(int& value)
{
    if (!SkipBlanks())
        return Result::End;
    const std::string_view token = TakeToken();
    if (token.size() > kMaxNumberLength)
        return Result::Mismatch;
    const std::string copy(token);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(copy.c_str(), &end, 10);
    if (end == copy.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return Result::Mismatch;
    value = static_cast<int>(v);
    return Result::Ok;
}

TextScanner::Result TextScanner::Float(float& value)
{
    if (!SkipBlanks())
        return Result::End;
    const std::string_view token = TakeToken();
    if (token.size() > kMaxNumberLength)
        return Result::Mismatch;
    const std::string copy(token);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(v))
        return Result::Mismatch;
    value = v;
    return Result::Ok;
}

TextScanner::Result TextScanner::Word(std::string& value, std::size_t maxLength)
{
    if (!SkipBlanks())
        return Result::End;
    const std::string_view token = TakeToken();
    if (token.size() > maxLength)
        return Result::Mismatch;
    value.assign(token);
    return Result::Ok;
}
