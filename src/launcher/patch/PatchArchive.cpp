/*
 * Installs a ZIP archive into a folder through libzip. Open keeps the handle in m_zip, which
 * ExtractAll needs and Close or the destructor releases. ExtractAll goes over the entries twice:
 * the first pass vets names, types, sizes and paths into a plan, the second maps each path again
 * and writes it. SplitEntryName turns an entry name into components, MapOntoFolder places them
 * under the folder, and WriteEntry unpacks into a temporary file that replaces the target by
 * rename. Limits apply to the declared sizes first and to the bytes really unpacked later.
 */
#include "launcher/patch/PatchArchive.h"

#include "launcher/base/LauncherLog.h"
#include "platform/base/Paths.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace launcher {

namespace {

struct PlannedEntry {
    zip_uint64_t index = 0;
    std::vector<std::string> parts;
    bool directory = false;
    mode_t mode = 0; // 0: keep the target's mode, or 0644 for a new file
};

bool IsDriveLetter(const std::string& part)
{
    return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0]));
}

// The real path below folder for the components: existing names are matched without regard to case,
// and no existing component may be a link. Missing folders are created when create is set.
bool MapOntoFolder(const fs::path& folder, const std::vector<std::string>& parts, bool create, fs::path& out,
                   std::string& error)
{
    fs::path wanted = folder;
    for (const auto& p : parts)
        wanted /= p;
    const fs::path resolved = platform::ResolveForCreate(wanted);
    // Walk what was resolved below folder, refusing links; the resolver keeps the component count.
    fs::path current = folder;
    // A result outside folder yields ".." components or an empty path; the loop refuses the first,
    // the count check after it the second.
    auto rel = resolved.lexically_relative(folder);
    std::size_t n = 0;
    for (const auto& part : rel) {
        ++n;
        const std::string name = part.native();
        if (name.empty() || name == "." || name == "..") {
            error = "entry leaves the folder";
            return false;
        }
        current /= part;
        std::error_code ec;
        const auto st = fs::symlink_status(current, ec);
        // The last component is the entry itself and is left to the caller; only those before it
        // must be folders.
        const bool last = n == parts.size();
        if (fs::is_symlink(st)) {
            error = "a link is in the way: " + current.string();
            return false;
        }
        if (!last) {
            if (fs::exists(st) && !fs::is_directory(st)) {
                error = "a file is in the way: " + current.string();
                return false;
            }
            // create_directory returns false without an error when the folder already exists, so
            // only false with ec set is a failure. Without create a missing folder simply passes,
            // which makes the call a dry run.
            if (!fs::exists(st) && create && !fs::create_directory(current, ec) && ec) {
                error = "cannot create folder " + current.string();
                return false;
            }
        }
    }
    if (n != parts.size()) {
        error = "entry leaves the folder";
        return false;
    }
    out = current;
    return true;
}

bool WriteEntry(zip* archive, const PlannedEntry& entry, const fs::path& target, const zip_stat_t& st,
                const ExtractLimits& limits, std::uint64_t& total, std::string& error)
{
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const auto old = fs::symlink_status(target, ec);
    if (fs::is_directory(old)) {
        error = "a folder is in the way: " + target.string();
        return false;
    }
    // A replaced file keeps its mode (archives made elsewhere carry 0644 or nothing, and the game
    // must stay runnable); the archive may only add execute bits. A new file takes the archive's.
    mode_t mode = entry.mode ? entry.mode : 0644;
    struct stat existing{};
    // A target of 0644 and an archive mode of 0755 give 0644 | 0111 = 0755; an archive mode of 0
    // adds nothing.
    if (::lstat(target.c_str(), &existing) == 0)
        mode = (existing.st_mode & 0777) | (entry.mode & 0111);
    const fs::path temp = target.parent_path()
        / ("." + target.filename().string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // O_EXCL fails on an existing name, links included, so nothing already there is opened. Mode
    // 0600 holds until the content is complete and fchmod sets the final one.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    bool ok = file != nullptr;
    if (!ok)
        error = std::string("cannot read entry: ") + zip_strerror(archive);
    std::uint64_t written = 0;
    char buffer[65536];
    while (ok) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof(buffer));
        if (n < 0) {
            error = std::string("corrupt entry: ") + zip_file_strerror(file);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        written += static_cast<std::uint64_t>(n);
        total += static_cast<std::uint64_t>(n);
        // The packed data may lie about its size: count what really comes out.
        if (written > limits.maxEntryBytes || total > limits.maxTotalBytes || written > st.size
            || (written > limits.ratioFloor && written / std::max<std::uint64_t>(st.comp_size, 1) > limits.maxRatio)) {
            error = "entry expands beyond the limits";
            ok = false;
            break;
        }
        // write may take only part of the buffer; the loop goes on from done, and EINTR repeats
        // the same piece.
        for (zip_int64_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                error = "cannot write " + temp.string() + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            done += w;
        }
    }
    if (file)
        zip_fclose(file);
    // The loop already stops anything longer than st.size, so with this test the length must match
    // exactly.
    if (ok && written != st.size) {
        error = "entry shorter than its size";
        ok = false;
    }
    if (ok && ::fchmod(fd, mode) != 0)
        ok = false;
    // close stands first in the condition so that it runs after a failure too; its own error, such
    // as a delayed write error, counts only when nothing failed before.
    if (::close(fd) != 0 && ok) {
        error = "cannot write " + temp.string();
        ok = false;
    }
    // Both names are in one folder, so the rename stays on one file system and other processes see
    // either the old file or the whole new one.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace

PatchArchive::~PatchArchive() { Close(); }

PatchArchive::OpenResult PatchArchive::Open(const fs::path& path, std::string& error)
{
    if (m_zip)
        return OpenResult::Ok;
    int code = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (m_zip)
        return OpenResult::Ok;
    // A failed zip_open leaves no handle to ask, so its code is turned into text through a
    // temporary error object.
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return code == ZIP_ER_NOZIP ? OpenResult::NotAnArchive : OpenResult::Failed;
}

std::int64_t PatchArchive::EntryCount() const { return m_zip ? zip_get_num_entries(m_zip, 0) : 0; }

bool PatchArchive::Close()
{
    if (!m_zip)
        return true;
    zip_discard(m_zip); // read-only: nothing to write back
    m_zip = nullptr;
    return true;
}

// Splits at both separators and drops empty and "." components: Data\maps//./a.txt gives Data,
// maps, a.txt, and Data/ gives Data with isDirectory set. After a refusal isDirectory has no
// meaning.
std::vector<std::string> PatchArchive::SplitEntryName(const std::string& name, bool& isDirectory)
{
    isDirectory = false;
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return {};
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&]() -> bool {
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
        return true;
    };
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return {};
        if (c == '/' || c == '\\') {
            if (!flush())
                return {};
        } else {
            part += static_cast<char>(c);
        }
    }
    // Must be read before flush, which clears part.
    isDirectory = part.empty();
    if (!flush() || parts.empty() || IsDriveLetter(parts.front()) || parts.front().find(':') != std::string::npos)
        return {};
    return parts;
}

bool PatchArchive::ExtractAll(const fs::path& folder, std::string& error, const ExtractLimits& limits)
{
    if (!m_zip) {
        error = "no archive open";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
        error = "too many entries";
        return false;
    }
    // First pass: check every entry, so a refused archive leaves the folder untouched.
    std::vector<PlannedEntry> plan;
    std::uint64_t declared = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        // libzip flags the fields it filled in valid; the name and both sizes are used below, so
        // an entry lacking one is refused.
        if (zip_stat_index(m_zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            error = "unreadable entry " + std::to_string(i);
            return false;
        }
        PlannedEntry entry;
        entry.index = i;
        entry.parts = SplitEntryName(st.name, entry.directory);
        if (entry.parts.empty()) {
            error = std::string("refused entry name \"") + st.name + "\"";
            return false;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Unix-made entries carry the file mode in the upper 16 bits. Others keep mode 0, and a
        // type of 0 counts as unspecified and passes.
        if (zip_file_get_external_attributes(m_zip, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            const mode_t unixMode = attributes >> 16;
            const mode_t type = unixMode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                error = std::string("refused special entry \"") + st.name + "\"";
                return false;
            }
            if (type == S_IFDIR)
                entry.directory = true;
            // Group and others lose write access, and the owner gains read and write: 0777 becomes
            // 0755, 0444 becomes 0644.
            if ((unixMode & 0777) != 0)
                entry.mode = (unixMode & 0755) | 0600;
        }
        declared += st.size;
        if (st.size > limits.maxEntryBytes || declared > limits.maxTotalBytes
            || (st.size > limits.ratioFloor && st.size / std::max<std::uint64_t>(st.comp_size, 1) > limits.maxRatio)) {
            error = std::string("entry too large \"") + st.name + "\"";
            return false;
        }
        fs::path unused;
        if (!MapOntoFolder(folder, entry.parts, false, unused, error))
            return false;
        plan.push_back(std::move(entry));
    }
    // Writing starts here and has no rollback: when an entry fails, those before it stay
    // installed.
    std::uint64_t total = 0;
    for (const auto& entry : plan) {
        fs::path target;
        // Mapped again because earlier entries may have created folders: after Data/a, the entry
        // data/b must land in the existing Data.
        if (!MapOntoFolder(folder, entry.parts, true, target, error))
            return false;
        if (entry.directory) {
            std::error_code ec;
            if (!fs::is_directory(fs::symlink_status(target, ec)) && !fs::create_directory(target, ec)) {
                error = "cannot create folder " + target.string();
                return false;
            }
            continue;
        }
        zip_stat_t st;
        zip_stat_index(m_zip, entry.index, 0, &st);
        if (!WriteEntry(m_zip, entry, target, st, limits, total, error))
            return false;
    }
    return true;
}

} // namespace launcher
