#pragma once
// User-visible texts by number, from the texts table of the current GameTables. None of these fails
// loudly: a missing number or a text whose placeholders do not fit the arguments gives an empty text
// and one log line. Stored texts are fmt format strings: a literal brace is written doubled.
#include "R4Base/log/CLogWriter.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

// Assigns the text of id to out and returns true; when the number is missing, logs it, returns
// false and leaves out unchanged.
bool get_from_texts(std::uint32_t id, std::string& out);

// The text of id, or an empty string when it is missing.
std::string GetText(int id);

// The text of id with its {} placeholders filled by args in order; extra arguments are ignored.
// Empty when the text is missing, or (with a log line) when the arguments do not fit the text.
template <typename... Args>
std::string format_text_resource(int id, const Args&... args)
{
    std::string text;
    if (!get_from_texts(static_cast<std::uint32_t>(id), text))
        return {};
    try {
        return fmt::vformat(text, fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
        WriteLog("format_text_resource({}) failed - invalid args for format string.", static_cast<std::uint32_t>(id));
        return {};
    }
}
