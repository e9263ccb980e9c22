/*
 * Makes repeatable Ed25519 test keys and signs files with them through Nettle. FromSeed derives
 * the public half from the private one, PublicHex spells it out, and SignPatchFile reads a whole
 * file into memory and writes the raw signature bytes to a second file.
 */
#include "tools/launcher_fixtures/PatchSigner.h"

#include <nettle/eddsa.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace fixtures {

PatchSigningKey PatchSigningKey::FromSeed(std::uint8_t seed)
{
    PatchSigningKey key;
    key.privateKey.fill(seed);
    ed25519_sha512_public_key(key.publicKey.data(), key.privateKey.data());
    return key;
}

std::string PatchSigningKey::PublicHex() const
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (auto b : publicKey) {
        // The high four bits come first, so the byte 0x4F becomes "4f".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

bool SignPatchFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                   const PatchSigningKey& key)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint8_t signature[ED25519_SIGNATURE_SIZE];
    // Signing takes both halves, so key must hold a matching pair, as FromSeed makes it. An empty
    // file is signed as a message of length zero.
    ed25519_sha512_sign(key.publicKey.data(), key.privateKey.data(), bytes.size(), bytes.data(), signature);
    std::ofstream out(signatureFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(signature), sizeof(signature));
    return static_cast<bool>(out);
}

} // namespace fixtures
