/*
 * Picks the game's double-byte code page from the user's language and converts text between it and
 * UTF-8. The language is worked out again for each query, from the override first and then the
 * environment, so a changed override affects the next conversion of non-ASCII text. Pure ASCII
 * input returns early as a copy; the rest goes through one iconv loop that both directions share.
 */
#include "platform/base/CodePage.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

namespace platform {

namespace {

// Zero means no override, which works because none of the language identifiers is zero.
std::atomic<int> g_langOverride{0};

int LangIdFromLocale(const char* locale)
{
    if (!locale || !*locale)
        return 0;
    // Only the prefix is compared, so an encoding suffix does not matter: zh_TW.UTF-8 matches. Any
    // other non-empty name, such as C or zh_CN, ends up as English and stops the caller from
    // trying the next variable.
    if (std::strncmp(locale, "zh_TW", 5) == 0 || std::strncmp(locale, "zh_HK", 5) == 0)
        return LangIdChineseTraditional;
    if (std::strncmp(locale, "ko", 2) == 0)
        return LangIdKorean;
    return LangIdEnglishUS;
}

// Converts with iconv; a byte or character that does not convert is replaced (replacement may be
// empty to drop it) and the conversion goes on after it.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    std::size_t skipOnError)
{
    std::string out;
    if (in.empty())
        return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in); // no converter: pass the bytes through
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[256];
    // iconv advances src and lowers srcLeft itself, so each pass resumes where the last one
    // stopped. A full buffer (E2BIG) is no error: its bytes are already appended, and the next
    // pass starts with an empty one.
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end): skip the offending input.
            out.append(replacement);
            std::size_t skip = skipOnError;
            if (errno == EILSEQ && std::strcmp(from, "UTF-8") == 0) {
                // Skip one whole UTF-8 character.
                const auto c = static_cast<unsigned char>(*src);
                // The lead byte gives the length: 0xED 0x95 0x9C starts with 0xED, so 3 bytes go
                // and one replacement stands for the whole character. A stray continuation byte
                // counts as 1.
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            }
            // A sequence cut off at the end may claim more bytes than remain; without the clamp
            // srcLeft would wrap round to a huge value.
            if (skip > srcLeft)
                skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    iconv_close(cd);
    return out;
}

} // namespace

int UserDefaultLangId()
{
    if (const int v = g_langOverride.load())
        return v;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const int id = LangIdFromLocale(std::getenv(var)))
            return id;
    }
    return LangIdEnglishUS;
}

void SetUserDefaultLangId(int langId) { g_langOverride.store(langId); }

const char* GameCodePage() { return UserDefaultLangId() == LangIdChineseTraditional ? "CP950" : "CP949"; }

std::string CodePageToUtf8(std::string_view text)
{
    // Pure ASCII needs no converter.
    bool ascii = true;
    for (const char c : text)
        ascii = ascii && (static_cast<unsigned char>(c) < 0x80);
    if (ascii)
        return std::string(text);
    // Skipping a single byte lets the byte after a bad one be tried on its own.
    return Convert("UTF-8", GameCodePage(), text, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToCodePage(std::string_view utf8)
{
    bool ascii = true;
    for (const char c : utf8)
        ascii = ascii && (static_cast<unsigned char>(c) < 0x80);
    if (ascii)
        return std::string(utf8);
    return Convert(GameCodePage(), "UTF-8", utf8, "", 1);
}

} // namespace platform
