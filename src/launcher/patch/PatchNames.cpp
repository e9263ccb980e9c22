/*
 * Checks patch file names and joins host, folder and name into a download URL. Both URL builders
 * pass the folder through FolderPart, which gives either an empty string or a path with a leading
 * and no trailing slash, and they escape the name separately; the host goes in unescaped.
 */
#include "launcher/patch/PatchNames.h"

#include <fmt/format.h>

#include <cctype>

namespace launcher {

namespace {

// prefix must be lower case, since only text is lowered before the comparison.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// %-escapes all but the unreserved characters; keepSlash leaves '/' as a separator.
std::string Escape(const std::string& text, bool keepSlash)
{
    std::string out;
    // Works byte by byte: a space becomes %20 and a literal % becomes %25, so text that is already
    // escaped gets escaped again.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/'))
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string FolderPart(const std::string& folder)
{
    // Both "/updates/live//" and "updates/live" give "/updates/live".
    std::string f = folder;
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    if (f.empty())
        return {};
    if (f.front() != '/')
        f.insert(f.begin(), '/');
    return Escape(f, true);
}

} // namespace

bool IsHttpHost(const std::string& host)
{
    return StartsWithNoCase(host, "http://") || StartsWithNoCase(host, "https://");
}

bool IsAcceptablePatchName(const std::string& name)
{
    // Five characters are the shortest name with something before ".zip".
    if (name.size() < 5 || name.size() > 200 || name.front() == '.')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    std::string ext = name.substr(name.size() - 4);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".zip";
}

std::string BuildHttpUrl(const std::string& host, const std::string& folder, const std::string& name)
{
    std::string base = host;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + FolderPart(folder) + "/" + Escape(name, false);
}

std::string BuildFtpUrl(const std::string& host, std::uint16_t port, const std::string& folder, const std::string& name)
{
    // The folder part brings its own leading slash or is empty, so no separator stands between
    // port and folder.
    return fmt::format("ftp://{}:{}{}/{}", host, port, FolderPart(folder), Escape(name, false));
}

} // namespace launcher
