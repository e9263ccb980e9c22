/*
 * Parses settings text into nested maps, section to key to value, and answers queries from memory.
 * Load opens the file and hands the stream to Read, which stores each accepted pair through
 * SetString, so several loads merge and the latest value wins. GetInt converts on each query and
 * also stores defaults through SetString, so a query can change the contents.
 */
#include "R4Base/ini/CIniFile.h"

#include "platform/base/Paths.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* Blanks = " \t\n\r\f\v";

void TrimRight(std::string& s)
{
    // A string of blanks only has no last character to keep and is emptied.
    const std::size_t last = s.find_last_not_of(Blanks);
    s.erase(last == std::string::npos ? 0 : last + 1);
}

void TrimLeft(std::string& s)
{
    // For an all-blank string the search gives npos, which min turns into the full length, so
    // everything is erased.
    s.erase(0, std::min(s.find_first_not_of(Blanks), s.size()));
}

} // namespace

bool CIniFile::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast to unsigned char is required: tolower is undefined for negative values, which a
        // char above 127 can be.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool CIniFile::Load(const std::filesystem::path& path)
{
    // Stored before the open, so Path() names the last file asked for even if Load fails.
    m_path = path;
    std::ifstream in(platform::ResolveExisting(path), std::ios::binary);
    if (!in)
        return false;
    Read(in);
    return true;
}

void CIniFile::Read(std::istream& in)
{
    std::string section;
    bool skip = false;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so this also removes the carriage return of CR LF line ends.
        TrimRight(line);
        if (line.empty())
            continue;
        // The equals sign is tested before brackets, so "[a]=1" is a key line and not a header.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            if (skip)
                continue;
            std::string key = line.substr(0, equals);
            // Only the first equals sign splits: "a = b=c" gives key "a" and value "b=c". Blanks
            // before a key remain part of its name.
            std::string value = line.substr(equals + 1);
            TrimRight(key);
            TrimLeft(value);
            SetString(section, key, value);
            continue;
        }
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            section = line.substr(open + 1, close - open - 1);
            skip = false;
        } else {
            // Keys under a broken header are dropped, since they would otherwise land in the
            // preceding section.
            skip = true;
        }
    }
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int defaultValue)
{
    if (const auto s = m_sections.find(section); s != m_sections.end()) {
        if (const auto k = s->second.find(key); k != s->second.end()) {
            // atol's conversion without its undefined overflow: out-of-range values saturate to the
            // int range.
            const long value = std::strtol(k->second.c_str(), nullptr, 10);
            return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        }
    }
    // The first default sticks: after a miss with 5, asking for the same key with 9 returns 5.
    SetString(section, key, std::to_string(defaultValue));
    return defaultValue;
}

bool CIniFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    Keys& keys = m_sections[section];
    const auto it = keys.find(key);
    if (it != keys.end())
        it->second = value;
    else
        keys.emplace(key, value);
    return true;
}
