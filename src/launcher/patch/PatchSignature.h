#pragma once
// Detached Ed25519 signatures of patch archives: "<name>.sig" holds the 64-byte signature of the
// archive's bytes, made with the operator's private key; the launcher knows the public key.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace launcher {

using PatchPublicKey = std::array<std::uint8_t, 32>;

// The key from its 64 hexadecimal digits; nothing for any other text.
std::optional<PatchPublicKey> ParsePatchPublicKey(const std::string& hex);

// True when signatureFile holds exactly a valid signature of file's bytes under key.
bool VerifyPatchSignature(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                          const PatchPublicKey& key);

} // namespace launcher
