/*
 * Reads literals, numbers and words from a text by moving one cursor forward. The text is only
 * viewed, so the caller's buffer must outlive the scanner. Output values change only when the
 * result is Ok, and End means that nothing but white space was left.
 */
#include "R4Base/bird/TextScanner.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
constexpr std::size_t kMaxNumberLength = 64;

// The cast is needed because isspace is undefined for negative char values, which bytes above 127
// can be.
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
    // This compares a prefix, not a whole token, so "count=5" reads as well as "count = 5". It
    // also means "Radius" matches the start of "RadiusY"; the "=" asked for next then fails. A
    // mismatch does not consume the word.
    if (m_text.substr(m_pos, word.size()) != word)
        return Result::Mismatch;
    m_pos += word.size();
    return Result::Ok;
}

TextScanner::Result TextScanner::NumberToken(std::string& token)
{
    if (!SkipBlanks())
        return Result::End;
    // Unlike Literal, this moves past the token even when it is then refused.
    const std::string_view t = TakeToken();
    if (t.size() > kMaxNumberLength)
        return Result::Mismatch;
    token.assign(t);
    return Result::Ok;
}

TextScanner::Result TextScanner::Int(int& value)
{
    std::string token;
    if (const Result r = NumberToken(token); r != Result::Ok)
        return r;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(token.c_str(), &end, 10);
    // The whole token must be a number, so "12abc" is refused. The INT limits matter where long is
    // wider than int.
    if (end == token.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return Result::Mismatch;
    value = static_cast<int>(v);
    return Result::Ok;
}

TextScanner::Result TextScanner::Float(float& value)
{
    std::string token;
    if (const Result r = NumberToken(token); r != Result::Ok)
        return r;
    char* end = nullptr;
    const float v = std::strtof(token.c_str(), &end);
    // strtof accepts "inf" and "nan" and turns "1e99" into infinity; isfinite refuses all three.
    if (end == token.c_str() || *end != '\0' || !std::isfinite(v))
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
