#pragma once
// The game connection's cipher. After a version answer with a non-zero server key every client
// body is [u32 sequence][payload][u32 checksum], enciphered; every server body is enciphered and
// starts with a fixed marker. One routine enciphers and deciphers: its keystream depends only on the
// session key and the length, so applying it twice restores the input.
#include "client/net/CipherConstants.h"

#include <cstddef>
#include <cstdint>

class SessionCipherState {
public:
    SessionCipherState() { Reset(); }

    // Back to the state after a disconnect: cipher off, server key 0, sequence 0, session key =
    // the built-in key part.
    void Reset();
    // A version answer: with a key the session key becomes key XOR the built-in part and the cipher
    // is on exactly when the key is not 0; without one the state is Reset. The sequence restarts.
    void ApplyVersionAnswer(bool hasKey, std::uint64_t serverKey);

    // The built-in key part is a setting of the client that the servers share; start-up may
    // replace the default. Takes effect at the next Reset or version answer.
    void SetBuiltInKeyPart(std::uint64_t key) { m_builtInKeyPart = key; }
    std::uint64_t BuiltInKeyPart() const { return m_builtInKeyPart; }

    std::uint64_t sessionKey = 0;
    std::uint64_t serverKey = 0;
    std::uint32_t sendSequence = 0;
    bool cipherOn = false;

private:
    std::uint64_t m_builtInKeyPart = cipher_constants::kDefaultBuiltInKeyPart;
};

// One step of the keystream's 16-bit running value. The product is taken in 32 unsigned bits: as int
// (what two 16-bit operands become) it overflows for most running values.
constexpr std::uint16_t NextKeystreamValue(std::uint16_t running)
{
    return static_cast<std::uint16_t>(std::uint32_t{running} * cipher_constants::kKeystreamMultiplier);
}

// The program's one state, used by the game socket (there is one connection at a time).
SessionCipherState& GameCipherState();

// Writes length bytes of in, enciphered or deciphered with key, to out; in and out may be the same.
// Nothing for a length of 0 or less.
void ApplyPacketCipher(std::uint64_t sessionKey, int length, const std::uint8_t* in, std::uint8_t* out);
// Bytes start .. start + count - 1 of a body of the given length (so a body can be deciphered in
// pieces: the keystream depends on the position and the whole length). in and out hold only the piece.
void ApplyPacketCipherRange(std::uint64_t sessionKey, int length, int start, const std::uint8_t* in,
                            std::uint8_t* out, int count);
// The same with the program's session key.
void ApplyPacketCipher(int length, const std::uint8_t* in, std::uint8_t* out);

// CRC-32 (reflected, polynomial 0xEDB88320) from 0xFFFFFFFF, without the final complement.
std::uint32_t PacketChecksum(const std::uint8_t* data, std::size_t length);
