#pragma once
// The per-user tree of typed values that both programs keep their settings in, shaped after the
// registry operations they use: create or open a key by a '\'-separated path, set, query and delete
// typed values. Key paths and value names are compared without regard to ASCII case, and every
// component is encoded, so no name (an account or server name from the player or the server) can
// reach outside the store's folder. The on-disk format is described in docs/registry-store.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types, numbered as the registry numbers them.
enum class RegType : std::uint32_t {
    None = 0,
    String = 1, // REG_SZ: the bytes as set, normally ending in one zero byte
    Binary = 3, // REG_BINARY
    Dword = 4,  // REG_DWORD: 4 bytes, little-endian
};

enum class RegStatus {
    Ok,
    NotFound, // the value does not exist
    MoreData, // the buffer is too small; the size was set to the value's size, the buffer untouched
    Failed,   // the name cannot be stored, the file is unreadable or damaged, or the write failed
};

// The largest value the store writes or reads.
constexpr std::size_t RegMaxValueBytes = 1u << 20;

// An open key: its folder in the store. A key stays usable when its folder is removed behind its
// back; the next write makes the folder again.
class RegistryKey {
public:
    bool SetValue(std::string_view name, RegType type, const void* data, std::size_t size) const;
    // Stores text with one terminating zero byte (the registry's REG_SZ with its terminator).
    bool SetString(std::string_view name, std::string_view text) const;
    bool SetDword(std::string_view name, std::uint32_t value) const;
    bool SetBinary(std::string_view name, const void* data, std::size_t size) const;

    // The registry's query shape. On entry *size is the capacity of data; on return it is the
    // value's size (also when MoreData is returned). With data null only the type and size are
    // reported. type and size may be null when not wanted (size null with data non-null reads nothing).
    RegStatus QueryValue(std::string_view name, RegType* type, void* data, std::uint32_t* size) const;

    // Typed reads; empty when the value is missing, damaged or of another type. QueryString drops
    // trailing zero bytes; QueryDword needs exactly 4 bytes.
    std::optional<std::string> QueryString(std::string_view name) const;
    std::optional<std::uint32_t> QueryDword(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> QueryBinary(std::string_view name) const;
    // Any type, raw bytes.
    std::optional<std::pair<RegType, std::vector<std::uint8_t>>> QueryRaw(std::string_view name) const;

    // True when the value existed and is gone.
    bool DeleteValue(std::string_view name) const;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    friend class RegistryStore;
    explicit RegistryKey(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::optional<std::filesystem::path> ValueFile(std::string_view name) const;

    std::filesystem::path m_folder;
};

class RegistryStore {
public:
    // A store rooted at the given folder (tests use a temporary one).
    explicit RegistryStore(std::filesystem::path root) : m_root(std::move(root)) {}

    // The current user's store: $XDG_CONFIG_HOME/Wyrmfall, or ~/.config/Wyrmfall when the variable
    // is unset or not absolute. The environment is read on every call.
    static RegistryStore CurrentUser();

    // Opens a key, making it and every missing parent (the registry's create semantics). The path is
    // split at '\'; empty components are skipped, so "Software\\X\\" names the same key as "Software\X".
    // Empty when a component cannot be stored (longer than the name limit) or a folder cannot be made.
    std::optional<RegistryKey> CreateKey(std::string_view path) const;
    // Opens an existing key only.
    std::optional<RegistryKey> OpenKey(std::string_view path) const;

    const std::filesystem::path& Root() const { return m_root; }

private:
    std::optional<std::filesystem::path> KeyFolder(std::string_view path) const;

    std::filesystem::path m_root;
};

} // namespace platform
