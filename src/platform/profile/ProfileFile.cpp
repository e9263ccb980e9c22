/*
 * Parses the whole file into a list of lines that keep their original text and line end beside
 * their meaning, and answers reads by scanning that list. Nothing is cached between calls, so each
 * read sees the file as it is at that moment. A write parses the same way, builds a second list
 * with the line replaced, dropped or added, and joins text and end of each entry again, which is
 * how untouched lines come back byte for byte. Names are checked before a write, because a name
 * the parser would split differently could not be found again.
 */
#include "platform/profile/ProfileFile.h"

#include "platform/base/Dbcs.h"
#include "platform/base/Paths.h"
#include "platform/store/AtomicFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && DbcsLower(a) == DbcsLower(b);
}

// One line of the file as it stands, with what it means.
struct Line {
    enum class Kind { Other, Section, Key };
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" for a last line without one
    Kind kind = Kind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed and unquoted
};

// Concatenating text and end of all the lines gives back the input exactly; the write path depends
// on that. A line that is neither a section nor a key stays in the list as Other, so comments and
// blank lines survive a rewrite.
std::vector<Line> Parse(const std::string& bytes)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line.text = bytes.substr(pos, nl - pos);
            line.end = "\n";
            pos = nl + 1;
        }
        // The "\r" moves from text to end, so "a=1\r\n" becomes "a=1" and "\r\n", and the value
        // never carries it.
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        const std::string_view t = Trim(line.text);
        if (!t.empty() && t.front() == '[') {
            line.kind = Line::Kind::Section;
            const std::size_t close = t.find(']');
            // For "[Video] x" the bracket is at 6, so 5 characters from index 1 give "Video" and
            // the rest is ignored. Without a closing bracket the name runs to the end of the line.
            line.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!t.empty() && t.front() != ';') {
            const std::size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.kind = Line::Kind::Key;
                line.name = Trim(t.substr(0, eq));
                std::string_view v = Trim(t.substr(eq + 1));
                // The size test keeps a lone quote from counting as both ends of a pair. Blanks
                // inside the quotes are kept, since trimming came first.
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                line.value = v;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Whether a line's end breaks the line. A last line may end in a lone "\r", which is no line break: a line
// added behind it would join it.
bool BreaksLine(const std::string& end) { return !end.empty() && end.back() == '\n'; }

std::optional<std::string> ReadAll(const fs::path& file)
{
    std::ifstream in(ResolveExisting(file), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Line> Load(const fs::path& file)
{
    const auto bytes = ReadAll(file);
    return bytes ? Parse(*bytes) : std::vector<Line>{};
}

// The value of key in the first section of that name that has it.
std::optional<std::string> Find(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && SameName(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

// Copies a zero-separated list into buffer, ending in a second zero, cut as the header says.
std::size_t CopyList(const std::vector<std::string>& names, char* buffer, std::size_t size)
{
    if (size == 0)
        return 0;
    // Two zeros need two bytes; with size 1, the size - 2 below would wrap around.
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t at = 0;
    for (const std::string& name : names) {
        // Each name needs its own zero and must leave one byte for the list's last. With size 8,
        // "ab" fills 0 to 2; "cdef" would need 3 + 4 + 1 = 8 > 7, so 6 - 3 = 3 bytes, "cde", are
        // copied, zeros go to 6 and 7, and 6 is returned. The inner min covers at being size - 1
        // already, where the room is 0.
        if (at + name.size() + 1 > size - 1) {
            const std::size_t room = size - 2 - std::min(at, size - 2);
            std::memcpy(buffer + at, name.data(), std::min(room, name.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    return at;
}

std::string DefaultText(const char* def)
{
    std::string_view d = def ? def : "";
    while (!d.empty() && IsBlank(d.back()))
        d.remove_suffix(1);
    return std::string(d);
}

bool ValidName(std::string_view name, bool isSection)
{
    if (Trim(name).empty() || name.find_first_of("\r\n") != std::string_view::npos)
        return false;
    if (isSection)
        return name.find(']') == std::string_view::npos;
    // A key starting with '[' or ';' would be read back as a header or a comment. The front is
    // looked at after trimming, as the parser does, and the check above guarantees that there is
    // one.
    return name.find('=') == std::string_view::npos && Trim(name).front() != '[' && Trim(name).front() != ';';
}

} // namespace

std::size_t GetPrivateProfileStringA(const char* section, const char* key, const char* def,
                                     char* buffer, std::size_t size, const fs::path& file)
{
    if (!buffer || size == 0)
        return 0;
    const std::vector<Line> lines = Load(file);
    // A null section lists the section names even when a key is given.
    if (!section || !key) {
        std::vector<std::string> names;
        bool inSection = false;
        for (const Line& line : lines) {
            if (line.kind == Line::Kind::Section) {
                inSection = section && SameName(line.name, section);
                if (!section)
                    names.push_back(line.name);
            } else if (inSection && line.kind == Line::Kind::Key) {
                names.push_back(line.name);
            }
        }
        return CopyList(names, buffer, size);
    }
    const std::string text = Find(lines, section, key).value_or(DefaultText(def));
    const std::size_t n = DbcsSafeLength(text, size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const fs::path& file)
{
    const auto value = Find(Load(file), section, key);
    return value ? *value : DefaultText(std::string(def).c_str());
}

int GetPrivateProfileIntA(const char* section, const char* key, int def, const fs::path& file)
{
    if (!section || !key)
        return def;
    const auto value = Find(Load(file), section, key);
    if (!value || value->empty())
        return def;
    std::string_view v = *value;
    // A quoted value such as " 12" can still start with blanks here.
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967297 gives 1. The
    // sign is applied in the same type, so "-5" becomes 4294967291, which is -5 as an int.
    std::uint32_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9')
            break;
        n = n * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const fs::path& file)
{
    if (!section || !ValidName(section, true) || (key && !ValidName(key, false)))
        return false;
    const fs::path real = ResolveForCreate(file);
    const auto bytes = ReadAll(real);
    std::vector<Line> lines = bytes ? Parse(*bytes) : std::vector<Line>{};
    const bool deleting = !key || !value;
    if (!bytes && deleting)
        return true;

    // New lines follow the file's style: "\n" only when it has line breaks and none of them is
    // "\r\n". New and mixed files get "\r\n".
    std::string eol = "\r\n";
    if (bytes && bytes->find('\n') != std::string::npos && bytes->find("\r\n") == std::string::npos)
        eol = "\n";

    const std::string_view sectionName = Trim(section);
    const std::string_view keyName = key ? Trim(key) : std::string_view{};
    std::string newValue;
    if (value) {
        const std::string_view v = value;
        newValue = v.substr(0, v.find_first_of("\r\n"));
    }

    bool changed = false;
    std::vector<Line> out;
    out.reserve(lines.size() + 2);
    bool inSection = false;
    bool written = false;
    std::optional<std::size_t> insertAfter; // in out: the last key line of the first matching section
    for (Line& line : lines) {
        if (line.kind == Line::Kind::Section) {
            inSection = SameName(line.name, sectionName);
            if (inSection && !key) {
                changed = true;
                continue;
            }
            // out.size() is the index this header is about to get, so a section without keys takes
            // the new key right below its header.
            if (inSection && !insertAfter)
                insertAfter = out.size();
        } else if (inSection) {
            if (!key) {
                continue;
            }
            if (line.kind == Line::Kind::Key && SameName(line.name, keyName)) {
                if (!value) {
                    changed = true;
                    continue;
                }
                // Only the first match is rewritten, keeping the file's spelling of the name.
                // Later duplicates stay as they are, since reads stop at the first.
                if (!written) {
                    line.text = line.name + "=" + newValue;
                    if (!BreaksLine(line.end))
                        line.end = eol;
                    written = changed = true;
                }
            }
            if (line.kind == Line::Kind::Key && insertAfter && !written)
                insertAfter = out.size();
        }
        out.push_back(std::move(line));
    }

    // With the header at 0, keys at 1 and 2 and a blank line at 3, insertAfter is 2 and the new
    // key goes in at 3, ahead of the blank line.
    if (!deleting && !written) {
        Line added;
        added.text = std::string(keyName) + "=" + newValue;
        added.end = eol;
        if (insertAfter) {
            // Sections that follow were also copied; keep the first section's lines together.
            if (!BreaksLine(out[*insertAfter].end))
                out[*insertAfter].end = eol;
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(*insertAfter) + 1, std::move(added));
        } else {
            if (!out.empty() && !BreaksLine(out.back().end))
                out.back().end = eol;
            Line header;
            header.text = "[" + std::string(sectionName) + "]";
            header.end = eol;
            out.push_back(std::move(header));
            out.push_back(std::move(added));
        }
        changed = true;
    }
    // A delete that matched nothing ends here, leaving the file unwritten.
    if (!changed)
        return true;

    std::string text;
    for (const Line& line : out)
        text += line.text + line.end;
    return WriteFileAtomically(real, text);
}

} // namespace platform
