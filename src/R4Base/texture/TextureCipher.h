#pragma once
// The cipher of version-7 texture files: RC4 keyed with the first 16 bytes of the SHA-1 of a pass
// phrase, the key stream starting afresh for every chunk. The pass phrase is a setting; its default is
// the value every shipped texture was enciphered with.
#include <cstddef>
#include <cstdint>
#include <string>

class TextureCipher {
public:
    static const char* const DefaultPassPhrase;

    // The pass phrase used from now on (an empty text restores the default).
    static void SetPassPhrase(const std::string& passPhrase);
    static const std::string& PassPhrase();

    TextureCipher();
    // Deciphers (or enciphers: the same operation) one chunk in place.
    void Apply(std::uint8_t* data, std::size_t size) const;
    const std::uint8_t* Key() const { return m_key; }

private:
    std::uint8_t m_key[16];
};
