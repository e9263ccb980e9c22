#pragma once
// The fixed values of the game connection's cipher. The client and the servers must hold the same
// ones: the local test server includes this header too.
#include <cstdint>

namespace cipher_constants {

// Default of the client's built-in key part (a setting; see SessionCipherState::SetBuiltInKeyPart).
constexpr std::uint64_t kDefaultBuiltInKeyPart = 0x1C58D2E7A93F4B61ull;
// First two bytes of every deciphered server body.
constexpr std::uint16_t kServerMarker = 0x1EFC;
// Keystream: a 16-bit running value from this seed, multiplied per byte (odd, so it never dies out).
constexpr std::uint16_t kKeystreamSeed = 0x6A2D;
constexpr std::uint16_t kKeystreamMultiplier = 0x8C4D;
// Multiplies the low byte of the length into the length byte.
constexpr std::uint8_t kLengthMultiplier = 0x3B;

} // namespace cipher_constants
