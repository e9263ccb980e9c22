#pragma once
// Whole-file replacement that a reader never sees half done: the bytes go to a temporary file in the
// same folder, which then takes the target's name in one rename.
#include <filesystem>
#include <string_view>

namespace platform {

// Writes bytes as the new content of path. The folder must exist. Temporary files are named
// ".tmp-<pid>-<n>" next to the target; one left by a crash is harmless and ignored by readers.
// False on any failure, and then the old content (or absence) of path is unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace platform
