#pragma once
// A patch archive (ZIP) and its installation over the game folder.
//
// Every entry is checked before anything is written: absolute names ('/', '\', drive letters, UNC),
// ".." components, empty names, symbolic links and other special entries refuse the whole archive,
// as do sizes and compression ratios beyond the limits. '\' is a separator. Each component is mapped
// onto an existing name without regard to case (the game folder comes from a case-insensitive
// system), and no link already in the folder is followed. Each file is written to a temporary file
// beside its target and renamed over it, so a running program is replaced, never rewritten in place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct zip;

namespace launcher {

struct ExtractLimits {
    std::uint64_t maxEntryBytes = 2ull << 30;
    std::uint64_t maxTotalBytes = 8ull << 30;
    std::uint64_t maxEntries = 65536;
    // Entries that expand past ratioFloor bytes may be at most maxRatio times their packed size.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloor = 1u << 20;
};

class PatchArchive {
public:
    enum class OpenResult { Ok, NotAnArchive, Failed };

    PatchArchive() = default;
    ~PatchArchive();
    PatchArchive(const PatchArchive&) = delete;
    PatchArchive& operator=(const PatchArchive&) = delete;

    // Opening an archive that is already open does nothing and succeeds.
    OpenResult Open(const std::filesystem::path& path, std::string& error);
    bool IsOpen() const { return m_zip != nullptr; }
    std::int64_t EntryCount() const;
    // Closing an archive that is not open succeeds.
    bool Close();

    // Installs every entry below folder (which must exist). False with a reason when the archive
    // is refused or a file cannot be written; a refused archive writes nothing.
    bool ExtractAll(const std::filesystem::path& folder, std::string& error, const ExtractLimits& limits = {});

    // The components of an entry name, or empty when the name is refused (see above). A directory
    // entry ends in a separator; isDirectory tells it.
    static std::vector<std::string> SplitEntryName(const std::string& name, bool& isDirectory);

private:
    zip* m_zip = nullptr;
};

} // namespace launcher
