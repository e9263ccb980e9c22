/*
 * Derives an RC4 key from a process-wide pass phrase and runs the cipher over buffers in place.
 * The key is taken in the constructor, so a later SetPassPhrase affects only objects made after
 * it.
 */
#include "R4Base/texture/TextureCipher.h"

#include <nettle/arcfour.h>
#include <nettle/sha1.h>

const char* const TextureCipher::DefaultPassPhrase = "zq7Lm#4rTe!vb82Kp@x5Nh&y3Wcu9";

namespace {
std::string& StoredPassPhrase()
{
    // Built on first use, so it is ready even for callers running during static initialisation.
    static std::string phrase = TextureCipher::DefaultPassPhrase;
    return phrase;
}
} // namespace

void TextureCipher::SetPassPhrase(const std::string& passPhrase)
{
    StoredPassPhrase() = passPhrase.empty() ? DefaultPassPhrase : passPhrase;
}

const std::string& TextureCipher::PassPhrase() { return StoredPassPhrase(); }

TextureCipher::TextureCipher()
{
    const std::string& phrase = PassPhrase();
    sha1_ctx sha;
    sha1_init(&sha);
    sha1_update(&sha, phrase.size(), reinterpret_cast<const std::uint8_t*>(phrase.data()));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&sha, sizeof digest, digest);
    for (int i = 0; i < 16; ++i)
        m_key[i] = digest[i];
}

void TextureCipher::Apply(std::uint8_t* data, std::size_t size) const
{
    // A new context per call restarts the key stream, so a chunk must be passed whole, not in
    // pieces.
    arcfour_ctx rc4;
    arcfour_set_key(&rc4, sizeof m_key, m_key);
    arcfour_crypt(&rc4, size, data, data);
}
