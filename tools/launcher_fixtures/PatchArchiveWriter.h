#pragma once
// Writes ZIP patch archives for tests and fuzz seeds, including the hostile ones (names that climb
// out of the folder, symbolic links, bombs) that the launcher must refuse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

struct PatchArchiveEntry {
    enum class Kind { File, Directory, Symlink };
    std::string name;          // stored exactly as given
    std::string data;          // file bytes, or the link target
    Kind kind = Kind::File;
    std::uint32_t unixMode = 0; // permission bits stored with the entry (0: none, as from a Windows tool)
};

// Writes the archive (deflated); false when libzip refuses.
bool WritePatchArchive(const std::filesystem::path& path, const std::vector<PatchArchiveEntry>& entries);

} // namespace fixtures
