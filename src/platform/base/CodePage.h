#pragma once
// The game's texts are double-byte code-page strings: CP949, or CP950 when the language is
// Traditional Chinese. The language comes from LC_ALL, else LC_MESSAGES, else LANG.
#include <string>
#include <string_view>

namespace platform {

constexpr int LangIdEnglishUS = 0x0409;
constexpr int LangIdKorean = 0x0412;
constexpr int LangIdChineseTraditional = 0x0404;

// The user's default language identifier: 0x0404 for zh_TW (and zh_HK), 0x0412 for ko, else 0x0409.
int UserDefaultLangId();

// Overrides the language for the rest of the run (tests, and a setting); 0 goes back to the environment.
void SetUserDefaultLangId(int langId);

// "CP950" for Traditional Chinese, else "CP949".
const char* GameCodePage();

// Code page to UTF-8. Bytes that do not convert become U+FFFD.
std::string CodePageToUtf8(std::string_view text);

// UTF-8 to code page. Characters the code page cannot hold, and invalid UTF-8, are dropped.
std::string Utf8ToCodePage(std::string_view utf8);

} // namespace platform
