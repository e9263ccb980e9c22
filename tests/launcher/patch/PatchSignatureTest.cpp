/*
 * Signs a small file with a key made from a fixed seed, then changes one thing at a time (key,
 * content, signature) and expects verification to fail. The public key parser is tested on its own
 * for length and digits.
 */
#include "launcher/patch/PatchSignature.h"

#include "tests/support/TempDir.h"
#include "tools/launcher_fixtures/PatchSigner.h"

#include <gtest/gtest.h>

using namespace launcher;

TEST(PatchSignature, OnlyTheSignedBytesUnderTheConfiguredKeyPass)
{
    TempDir dir;
    dir.WriteFile("p.zip", "archive bytes");
    const auto signer = fixtures::PatchSigningKey::FromSeed(7);
    ASSERT_TRUE(fixtures::SignPatchFile(dir / "p.zip", dir / "p.zip.sig", signer));
    const auto key = ParsePatchPublicKey(signer.PublicHex());
    ASSERT_TRUE(key);
    EXPECT_TRUE(VerifyPatchSignature(dir / "p.zip", dir / "p.zip.sig", *key));

    const auto other = ParsePatchPublicKey(fixtures::PatchSigningKey::FromSeed(8).PublicHex());
    EXPECT_FALSE(VerifyPatchSignature(dir / "p.zip", dir / "p.zip.sig", *other));

    // Same length as the signed text with only the last letter changed, so a size comparison could
    // not tell them apart.
    dir.WriteFile("q.zip", "archive bytez");
    EXPECT_FALSE(VerifyPatchSignature(dir / "q.zip", dir / "p.zip.sig", *key));
    const std::string sig = dir.ReadFile("p.zip.sig");
    // A signature cut to 63 bytes must be refused, as must a missing one.
    dir.WriteFile("short.sig", sig.substr(0, 63));
    EXPECT_FALSE(VerifyPatchSignature(dir / "p.zip", dir / "short.sig", *key));
    EXPECT_FALSE(VerifyPatchSignature(dir / "p.zip", dir / "missing.sig", *key));
}

TEST(PatchSignature, PublicKeyMustBe64HexDigits)
{
    EXPECT_TRUE(ParsePatchPublicKey(std::string(64, 'A')));
    EXPECT_FALSE(ParsePatchPublicKey(std::string(63, 'a')));
    // The length is right here, but 'g' is not a hex digit.
    EXPECT_FALSE(ParsePatchPublicKey(std::string(64, 'g')));
    EXPECT_FALSE(ParsePatchPublicKey(""));
}
