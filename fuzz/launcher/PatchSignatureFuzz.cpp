// Patch signatures and the public key. Byte 0 even: the rest is the PatchPublicKey setting's text.
// Byte 0 odd: with bit 1 set the next 32 bytes are the public key (any bytes, also no point of the
// curve), else the key is the seed writer's signer's (fixtures::PatchSigningKey, seed 7), so seeds with
// valid signatures reach the whole check. Then one byte gives the length of the signature file's bytes
// that follow, and the rest is the archive.
#include "fuzz/launcher/QuietLauncherLog.h"
#include "launcher/patch/PatchSignature.h"
#include "tests/support/TempDir.h"
#include "tools/launcher_fixtures/PatchSigner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLauncherLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0) {
        const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
        const auto key = launcher::ParsePatchPublicKey(text);
        if (key && text.size() != 64)
            __builtin_trap(); // only 64 hexadecimal digits are a key
        return 0;
    }
    static const launcher::PatchPublicKey signerKey = fixtures::PatchSigningKey::FromSeed(7).publicKey;
    launcher::PatchPublicKey key = signerKey;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 2) {
        if (rest.size() < key.size())
            return 0;
        std::copy_n(rest.begin(), key.size(), key.begin());
        rest.erase(0, key.size());
    }
    if (rest.empty())
        return 0;
    static TempDir scratch;
    const std::size_t sigLength = std::min<std::size_t>(std::uint8_t(rest[0]), rest.size() - 1);
    scratch.WriteFile("patch.zip.sig", rest.substr(1, sigLength));
    scratch.WriteFile("patch.zip", rest.substr(1 + sigLength));
    const bool valid = launcher::VerifyPatchSignature(scratch / "patch.zip", scratch / "patch.zip.sig", key);
    if (valid && sigLength != 64)
        __builtin_trap(); // a signature file is exactly 64 bytes
    return 0;
}
