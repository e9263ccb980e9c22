#pragma once
// A bounded reader of the small "key = value" text files of the world (bird lists and bird files).
// Each read skips white space first, as formatted reads do, and never reads past the text or keeps
// more than its limit.
#include <cstddef>
#include <string>
#include <string_view>

class TextScanner {
public:
    enum class Result { Ok, End, Mismatch };

    explicit TextScanner(std::string_view text) : m_text(text) {}

    // The exact characters of word.
    Result Literal(std::string_view word);
    // A decimal integer in the int range.
    Result Int(int& value);
    // A finite decimal number.
    Result Float(float& value);
    // A run of non-blank characters of at most maxLength; a longer one is passed over and refused.
    Result Word(std::string& value, std::size_t maxLength);

private:
    // Skips white space; false at the end of the text.
    bool SkipBlanks();
    // The next run of non-blank characters, at most long enough for a number.
    Result NumberToken(std::string& token);
    // The run of non-blank characters at the cursor, and moves past it.
    std::string_view TakeToken();

    std::string_view m_text;
    std::size_t m_pos = 0;
};
