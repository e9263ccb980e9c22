/*
 * Parses a hexadecimal Ed25519 public key and checks a file against its detached signature with
 * Nettle. VerifyPatchSignature reads the whole signature, maps the file into memory and verifies
 * its bytes in one call; a failure to open or map the file gives the same false as a wrong
 * signature.
 */
#include "launcher/patch/PatchSignature.h"

#include <nettle/eddsa.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace launcher {

std::optional<PatchPublicKey> ParsePatchPublicKey(const std::string& hex)
{
    if (hex.size() != 64)
        return std::nullopt;
    PatchPublicKey key{};
    for (std::size_t i = 0; i < 64; ++i) {
        const char c = hex[i];
        int v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return std::nullopt;
        // The high digit comes first: for "3f" the byte is 3, then 3 * 16 + 15 = 63.
        key[i / 2] = static_cast<std::uint8_t>(key[i / 2] << 4 | v);
    }
    return key;
}

bool VerifyPatchSignature(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                          const PatchPublicKey& key)
{
    std::ifstream sigIn(signatureFile, std::ios::binary);
    std::vector<char> signature((std::istreambuf_iterator<char>(sigIn)), std::istreambuf_iterator<char>());
    // A missing signature file reads as empty and fails here, as does a signature followed by a
    // newline.
    if (signature.size() != ED25519_SIGNATURE_SIZE)
        return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool ok = false;
    // mmap rejects a length of 0, so an empty file never verifies.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            ok = ed25519_sha512_verify(key.data(), static_cast<size_t>(st.st_size), static_cast<const uint8_t*>(data),
                                       reinterpret_cast<const uint8_t*>(signature.data())) == 1;
            ::munmap(data, static_cast<size_t>(st.st_size));
        }
    }
    ::close(fd);
    return ok;
}

} // namespace launcher
