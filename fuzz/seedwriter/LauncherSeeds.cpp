// Seeds of the launcher's patch parsers: archives as the patch writer makes them, the safe and the
// hostile kinds (fuzz_patch_archive), and signatures made by the test signer with the key the
// signature target checks against, with the public key's text (fuzz_patch_signature).
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/launcher_fixtures/PatchArchiveWriter.h"
#include "tools/launcher_fixtures/PatchSigner.h"

#include <stdexcept>

using fixtures::PatchArchiveEntry;

void WriteLauncherSeeds(const SeedFolder& out)
{
    using Kind = PatchArchiveEntry::Kind;
    const std::vector<std::pair<std::string, std::vector<PatchArchiveEntry>>> archives = {
        {"update", {{"Data/", "", Kind::Directory},
                    {"Data\\Item_Org_us.tbl", std::string(3000, 'T'), Kind::File, 0644},
                    {"Wyrmfall", "#!program", Kind::File, 0755},
                    {"launcher/background.png", "png bytes", Kind::File}}},
        {"case_and_depth", {{"DATA/item_org_US.tbl", "new table"}, {"ui/a/b/c/d.uif", "layout"}}},
        {"climbs_out", {{"../outside.txt", "x"}, {"Linked/inside.txt", "y"}}},
        {"absolute", {{"/etc/passwd", "x"}, {"C:\\Windows\\x", "y"}}},
        {"link", {{"Data/link", "../../outside", Kind::Symlink}}},
        {"bomb", {{"zeros.bin", std::string(1 << 20, '\0')}}},
    };
    for (const auto& [name, entries] : archives) {
        const auto path = out.Scratch() / (name + ".zip");
        if (!fixtures::WritePatchArchive(path, entries))
            throw std::runtime_error("cannot write the archive " + name);
        out.Write("fuzz_patch_archive", name + ".zip", SeedFolder::ReadFile(path));
    }

    // fuzz_patch_signature: [1][signature length][signature][archive], and [0][the key's text].
    const auto key = fixtures::PatchSigningKey::FromSeed(7);
    const auto archive = out.Scratch() / "update.zip";
    const auto signature = out.Scratch() / "update.zip.sig";
    if (!fixtures::SignPatchFile(archive, signature, key))
        throw std::runtime_error("cannot sign the archive");
    const std::string sig = SeedFolder::ReadFile(signature);
    const std::string bytes = SeedFolder::ReadFile(archive);
    out.Write("fuzz_patch_signature", "signed", std::string("\x01") + char(sig.size()) + sig + bytes);
    std::string raw(reinterpret_cast<const char*>(key.publicKey.data()), key.publicKey.size());
    out.Write("fuzz_patch_signature", "signed_own_key", std::string("\x03") + raw + char(sig.size()) + sig + bytes);
    out.Write("fuzz_patch_signature", "key_text", std::string(1, '\0') + key.PublicHex());
}
