/*
 * Keeps typed values as small files in a folder tree, one folder per key component and one file
 * per value. A key path goes through KeyFolder and a value name through ValueFile, and both rely
 * on EncodeName to turn text into a single path component. Each setter ends in SetValue, which
 * builds a header followed by the name and the data and hands the whole to WriteFileAtomically.
 * Each query goes back through ReadValueFile, which checks the layout before any byte reaches the
 * caller. Nothing is cached, so a query reads the file afresh.
 */
#include "platform/store/RegistryStore.h"

#include "platform/base/Dbcs.h"
#include "platform/store/AtomicFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr char kMagic[4] = {'W', 'F', 'R', 'V'};
constexpr std::size_t kHeaderBytes = 16; // magic, type, name length, data length
// Encoded names longer than this are refused, so a file name never passes the usual 255-byte limit.
constexpr std::size_t kMaxEncodedName = 240;

// Lower-cases (ASCII only, double-byte characters untouched) and keeps [a-z0-9_-]; every other byte
// becomes %XX. So '.', '/', '\0' and the like can never form a path step of their own.
std::optional<std::string> EncodeName(std::string_view prefix, std::string_view name)
{
    static const char hex[] = "0123456789ABCDEF";
    const std::string lower = DbcsLower(name);
    std::string out(prefix);
    for (const char ch : lower) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // The limit counts the prefix and the escapes: 238 plain characters fit after "v_", but only
    // 79 characters that each become %XX.
    if (out.size() > kMaxEncodedName)
        return std::nullopt;
    return out;
}

// Least significant byte first whatever the machine's byte order, so 0x0102 is written as 02 01 00
// 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must make sure that four bytes exist at the offset; ReadValueFile checks the header
// size first. The cast through unsigned char stops bytes of 0x80 and above from being
// sign-extended into the higher bits.
std::uint32_t GetU32(const std::string& in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

enum class ReadResult { Ok, Missing, Bad };

// Reads and checks one value file: every length must match the file size exactly.
ReadResult ReadValueFile(const fs::path& file, RegType& type, std::string& data)
{
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened counts as Bad, so QueryValue reports Failed for it
    // and not NotFound.
    if (!in)
        return fs::exists(file) ? ReadResult::Bad : ReadResult::Missing;
    std::string bytes;
    char buf[4096];
    // The last, partly filled block makes read fail while gcount is still above zero; without the
    // second test the tail of the file would be lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        // Stops an oversized file from being loaded whole; the exact length checks follow below.
        if (bytes.size() > RegMaxValueBytes + kHeaderBytes + kMaxEncodedName * 4)
            return ReadResult::Bad;
    }
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return ReadResult::Bad;
    const std::uint32_t nameLen = GetU32(bytes, 8);
    // The order of these checks matters: the size is known to be at least 16 here, so the
    // subtraction cannot wrap, and passing this test keeps dataAt within the file. For a 30-byte
    // file with name length 5, dataAt is 21 and the data length must be 9.
    if (nameLen > bytes.size() - kHeaderBytes)
        return ReadResult::Bad;
    const std::size_t dataAt = kHeaderBytes + nameLen;
    const std::uint32_t dataLen = GetU32(bytes, 12);
    if (dataLen != bytes.size() - dataAt || dataLen > RegMaxValueBytes)
        return ReadResult::Bad;
    type = static_cast<RegType>(GetU32(bytes, 4));
    data.assign(bytes, dataAt, dataLen);
    return ReadResult::Ok;
}

} // namespace

// Only works out the path; folders are made later by CreateKey or SetValue.
RegistryStore RegistryStore::CurrentUser()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : "/tmp") / ".config";
    }
    return RegistryStore(base / "Wyrmfall");
}

std::optional<fs::path> RegistryStore::KeyFolder(std::string_view path) const
{
    fs::path folder = m_root;
    std::size_t start = 0;
    // Using <= lets the loop end cleanly on a last component: for "A\B", start goes 0, 2, 4 and
    // the folder becomes k_a/k_b under the root. An empty path yields the root itself.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            const auto encoded = EncodeName("k_", part);
            if (!encoded)
                return std::nullopt;
            folder /= *encoded;
        }
        start = end + 1;
    }
    return folder;
}

std::optional<RegistryKey> RegistryStore::CreateKey(std::string_view path) const
{
    auto folder = KeyFolder(path);
    if (!folder)
        return std::nullopt;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    // This test decides the outcome instead of ec: a folder that was already there is a success,
    // while a plain file in its place is a failure.
    if (!fs::is_directory(*folder, ec))
        return std::nullopt;
    return RegistryKey(std::move(*folder));
}

std::optional<RegistryKey> RegistryStore::OpenKey(std::string_view path) const
{
    auto folder = KeyFolder(path);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec))
        return std::nullopt;
    return RegistryKey(std::move(*folder));
}

std::optional<fs::path> RegistryKey::ValueFile(std::string_view name) const
{
    const auto encoded = EncodeName("v_", name);
    if (!encoded)
        return std::nullopt;
    return m_folder / *encoded;
}

bool RegistryKey::SetValue(std::string_view name, RegType type, const void* data, std::size_t size) const
{
    const auto file = ValueFile(name);
    // Refuses before touching the disk, so an earlier value under this name stays as it was. Null
    // data is accepted only with size 0, which stores an empty value.
    if (!file || size > RegMaxValueBytes || (size > 0 && data == nullptr))
        return false;
    std::string bytes(kMagic, 4);
    PutU32(bytes, static_cast<std::uint32_t>(type));
    // This is the length of the name as given, not of its encoded form, because the name is stored
    // unencoded after the header. SetDword with a three-letter name thus writes 16 + 3 + 4 = 23
    // bytes.
    PutU32(bytes, static_cast<std::uint32_t>(name.size()));
    PutU32(bytes, static_cast<std::uint32_t>(size));
    bytes.append(name);
    if (size > 0)
        bytes.append(static_cast<const char*>(data), size);
    std::error_code ec;
    // Restores a folder removed since the key was opened. The error is not examined here; the
    // result comes from the write.
    fs::create_directories(m_folder, ec);
    return WriteFileAtomically(*file, bytes);
}

bool RegistryKey::SetString(std::string_view name, std::string_view text) const
{
    std::string withZero(text);
    // Empty text is therefore stored as one byte, not as an empty value.
    withZero += '\0';
    return SetValue(name, RegType::String, withZero.data(), withZero.size());
}

bool RegistryKey::SetDword(std::string_view name, std::uint32_t value) const
{
    const std::uint8_t le[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return SetValue(name, RegType::Dword, le, 4);
}

bool RegistryKey::SetBinary(std::string_view name, const void* data, std::size_t size) const
{
    return SetValue(name, RegType::Binary, data, size);
}

RegStatus RegistryKey::QueryValue(std::string_view name, RegType* type, void* data, std::uint32_t* size) const
{
    const auto file = ValueFile(name);
    if (!file)
        return RegStatus::Failed;
    RegType storedType{};
    std::string bytes;
    switch (ReadValueFile(*file, storedType, bytes)) {
    case ReadResult::Missing: return RegStatus::NotFound;
    case ReadResult::Bad: return RegStatus::Failed;
    case ReadResult::Ok: break;
    }
    if (type)
        *type = storedType;
    if (!size)
        return RegStatus::Ok;
    // The capacity must be saved before *size is overwritten. With capacity 4 and a 6-byte value,
    // *size becomes 6 and the result is MoreData, so the caller can retry with a larger buffer.
    const std::uint32_t capacity = *size;
    *size = static_cast<std::uint32_t>(bytes.size());
    if (!data)
        return RegStatus::Ok;
    if (bytes.size() > capacity)
        return RegStatus::MoreData;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    return RegStatus::Ok;
}

std::optional<std::pair<RegType, std::vector<std::uint8_t>>> RegistryKey::QueryRaw(std::string_view name) const
{
    const auto file = ValueFile(name);
    RegType type{};
    std::string bytes;
    if (!file || ReadValueFile(*file, type, bytes) != ReadResult::Ok)
        return std::nullopt;
    return std::make_pair(type, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::optional<std::string> RegistryKey::QueryString(std::string_view name) const
{
    auto raw = QueryRaw(name);
    if (!raw || raw->first != RegType::String)
        return std::nullopt;
    std::string text(raw->second.begin(), raw->second.end());
    // Only zeros at the end go; a zero byte inside the text is kept.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

std::optional<std::uint32_t> RegistryKey::QueryDword(std::string_view name) const
{
    auto raw = QueryRaw(name);
    if (!raw || raw->first != RegType::Dword || raw->second.size() != 4)
        return std::nullopt;
    const auto& b = raw->second;
    // The top byte is widened to unsigned before its shift, since b[3] << 24 as an int would reach
    // the sign bit for values from 0x80.
    return static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

std::optional<std::vector<std::uint8_t>> RegistryKey::QueryBinary(std::string_view name) const
{
    auto raw = QueryRaw(name);
    if (!raw || raw->first != RegType::Binary)
        return std::nullopt;
    return std::move(raw->second);
}

bool RegistryKey::DeleteValue(std::string_view name) const
{
    const auto file = ValueFile(name);
    std::error_code ec;
    // The error_code overload returns false for a missing file or a failed removal instead of
    // throwing.
    return file && fs::remove(*file, ec);
}

} // namespace platform
