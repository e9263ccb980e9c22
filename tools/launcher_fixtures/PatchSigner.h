#pragma once
// Ed25519 signing of patch archives for tests: a key pair from a fixed seed, and "<file>.sig".
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fixtures {

struct PatchSigningKey {
    std::array<std::uint8_t, 32> privateKey{};
    std::array<std::uint8_t, 32> publicKey{};

    // A key pair whose private key is 32 bytes of seed.
    static PatchSigningKey FromSeed(std::uint8_t seed);
    // The public key as the launcher's setting takes it: 64 hexadecimal digits.
    std::string PublicHex() const;
};

// Writes the 64-byte detached signature of file's bytes to signatureFile.
bool SignPatchFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                   const PatchSigningKey& key);

} // namespace fixtures
