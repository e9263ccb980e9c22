#pragma once
// Names from data and code are relative, may use '\' and any letter case, and come from a
// case-insensitive system. These functions map them onto the real, case-sensitive file system.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A narrow name in the game's code page as a file-system path: code page to UTF-8 and '\' to '/'.
// Nothing is looked up; see ResolveExisting and ResolveForCreate for that.
std::filesystem::path WidenPath(std::string_view narrow);

// The real path of an existing file or folder: each component is matched exactly first and then
// without regard to ASCII case. A relative path is taken below the working directory. When some
// component matches nothing, the path is returned as given from that component on (so opening it
// fails as it would have). Two entries that differ only in case resolve to the exact match when
// there is one, else to the first one in name order, with a warning on standard error once.
std::filesystem::path ResolveExisting(const std::filesystem::path& path);

// The path to create a file at: existing folders are matched as ResolveExisting does, an existing
// leaf is matched too (so the file is replaced rather than doubled), a new leaf keeps the given case.
std::filesystem::path ResolveForCreate(const std::filesystem::path& path);

// The one normal form of an asset name: ASCII-only lower-casing that leaves double-byte characters
// alone, and '\' turned into '/'.
std::string NormaliseAssetName(std::string_view name);

} // namespace platform
