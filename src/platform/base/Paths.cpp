#include "platform/base/Paths.h"

#include "platform/base/CodePage.h"
#include "platform/base/Dbcs.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string AsciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Directory listings, keyed by the real folder path, each mapping the lower-cased name to the real
// names in name order. A listing is read again when a name is not in it, so files made after it was
// read are still found.
class DirectoryCache {
public:
    // The real name in folder dir that equals name without regard to case, or empty.
    std::string Find(const fs::path& dir, const std::string& name)
    {
        const std::string key = AsciiLower(name);
        std::lock_guard lock(m_mutex);
        auto it = m_dirs.find(dir.native());
        if (it != m_dirs.end()) {
            if (auto hit = Pick(dir, it->second, key); !hit.empty())
                return hit;
        }
        auto& listing = m_dirs[dir.native()];
        listing = Read(dir);
        return Pick(dir, listing, key);
    }

private:
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;

    static Listing Read(const fs::path& dir)
    {
        Listing listing;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            listing[AsciiLower(it->path().filename().native())].push_back(it->path().filename().native());
        for (auto& [k, names] : listing)
            std::sort(names.begin(), names.end());
        return listing;
    }

    std::string Pick(const fs::path& dir, const Listing& listing, const std::string& key)
    {
        auto it = listing.find(key);
        if (it == listing.end() || it->second.empty())
            return {};
        if (it->second.size() > 1) {
            const std::string where = (dir / key).native();
            if (m_warned.insert(where).second)
                std::fprintf(stderr, "warning: %zu files in %s differ only in letter case from %s; using %s\n",
                             it->second.size(), dir.c_str(), key.c_str(), it->second.front().c_str());
        }
        return it->second.front();
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Listing> m_dirs;
    std::set<std::string> m_warned;
};

DirectoryCache& Cache()
{
    static DirectoryCache cache;
    return cache;
}

// Resolves path component by component; see ResolveExisting.
fs::path Resolve(const fs::path& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    if (fs::exists(path, ec))
        return path; // exact match: the common case costs one stat

    fs::path current = path.is_absolute() ? path.root_path() : fs::path(".");
    std::vector<fs::path> parts;
    for (const auto& part : path.relative_path())
        parts.push_back(part);

    fs::path result = path.is_absolute() ? path.root_path() : fs::path();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string name = parts[i].native();
        if (name.empty() || name == "." || name == "..") {
            result /= parts[i];
            current /= parts[i];
            continue;
        }
        fs::path exact = current / name;
        if (fs::exists(exact, ec)) {
            result /= name;
            current = exact;
            continue;
        }
        const std::string real = Cache().Find(current, name);
        if (real.empty()) {
            // Nothing matches: the rest stays as given.
            for (std::size_t j = i; j < parts.size(); ++j)
                result /= parts[j];
            return result;
        }
        result /= real;
        current /= real;
    }
    return result;
}

} // namespace

fs::path WidenPath(std::string_view narrow)
{
    std::string utf8 = CodePageToUtf8(narrow);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return fs::path(utf8);
}

fs::path ResolveExisting(const fs::path& path) { return Resolve(path); }

// A leaf that matches nothing keeps its case, which is what creating needs.
fs::path ResolveForCreate(const fs::path& path) { return Resolve(path); }

std::string NormaliseAssetName(std::string_view name)
{
    std::string out = DbcsLower(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace platform
