#pragma once
// Formats into a kept buffer, so a text no longer than what the buffer held before needs no new memory:
// the code-drawn windows build their changing texts this way every frame.
#include <fmt/format.h>

#include <iterator>
#include <string>

template <typename... Args>
const std::string& FormatInto(std::string& buffer, fmt::format_string<Args...> format, Args&&... args)
{
    buffer.clear();
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    return buffer;
}
