/*
 * Holds the key state of the game connection, enciphers and deciphers bodies, and computes their
 * checksum. A version answer sets the session key, which the short ApplyPacketCipher overload
 * reads from the shared state; the other forms take the key as an argument. Each body byte is
 * XORed with a key byte, a running byte and a length byte, the first two chosen by position.
 */
#include "client/net/PacketCipher.h"

#include "client/net/CipherConstants.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace cc = cipher_constants;

void SessionCipherState::Reset()
{
    serverKey = 0;
    sessionKey = m_builtInKeyPart;
    sendSequence = 0;
    cipherOn = false;
}

void SessionCipherState::ApplyVersionAnswer(bool hasKey, std::uint64_t key)
{
    if (!hasKey) {
        Reset();
        return;
    }
    serverKey = key;
    // For key 0 this leaves just the built-in part, the same session key as after Reset.
    sessionKey = key ^ m_builtInKeyPart;
    sendSequence = 0;
    cipherOn = key != 0;
}

SessionCipherState& GameCipherState()
{
    static SessionCipherState state;
    return state;
}

namespace {

// The high bytes of the running value by position. The running value depends on nothing but the
// position, so it is worked out once for every position a frame can have.
struct RunningBytes {
    // Covers positions 0 to 65543, which bounds the body length the cipher can take.
    std::array<std::uint8_t, 0x10000 + 8> bytes{};
    RunningBytes()
    {
        std::uint16_t running = cc::kKeystreamSeed;
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(running >> 8);
            running = NextKeystreamValue(running);
        }
    }
};

const RunningBytes& Running()
{
    // Built on the first call; C++ makes the initialisation of a local static safe across threads.
    static const RunningBytes table;
    return table;
}

} // namespace

// The caller must keep length within the running table, and give the whole body's length even for
// a piece, since it feeds every byte.
void ApplyPacketCipherRange(std::uint64_t sessionKey, int length, int start, const std::uint8_t* in,
                            std::uint8_t* out, int count)
{
    if (length <= 0 || start < 0 || count <= 0 || start >= length)
        return;
    // Cuts a piece that passes the end: length 10, start 8, count 5 handles 2 bytes.
    count = std::min(count, length - start);
    // Only the low byte of the length counts: 300 gives 44, and 44 * 0x3B = 2596 keeps 0x24.
    const auto lengthByte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(length) * cc::kLengthMultiplier);
    const std::uint8_t* running = Running().bytes.data();
    std::uint8_t key[8];
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<std::uint8_t>(sessionKey >> (8 * i));

    // With start 5, three single bytes bring the position to 8, where the key begins again at byte
    // 0.
    int i = 0;
    // Eight bytes at a time once the key lines up with a word: key bytes repeat every 8 positions.
    for (; i < count && ((start + i) & 7) != 0; ++i)
        out[i] = static_cast<std::uint8_t>(in[i] ^ key[(start + i) & 7] ^ running[start + i] ^ lengthByte);
    // The multiplication repeats the length byte in all eight bytes of the word, without carries.
    const std::uint64_t keyWord = sessionKey ^ (0x0101010101010101ull * lengthByte);
    for (; i + 8 <= count; i += 8) {
        std::uint64_t a, r;
        // memcpy allows unaligned addresses, and loading the whole word before storing lets in and
        // out be the same buffer.
        std::memcpy(&a, in + i, 8);
        std::memcpy(&r, running + start + i, 8);
        a ^= keyWord ^ r; // little-endian: byte k of the word is position i + k
        std::memcpy(out + i, &a, 8);
    }
    for (; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(in[i] ^ key[(start + i) & 7] ^ running[start + i] ^ lengthByte);
}

void ApplyPacketCipher(std::uint64_t sessionKey, int length, const std::uint8_t* in, std::uint8_t* out)
{
    ApplyPacketCipherRange(sessionKey, length, 0, in, out, length);
}

void ApplyPacketCipher(int length, const std::uint8_t* in, std::uint8_t* out)
{
    ApplyPacketCipher(GameCipherState().sessionKey, length, in, out);
}

namespace {

// Entry i is the remainder after shifting the eight bits of i through the polynomial, so the
// checksum can take a byte per step.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = MakeCrcTable();

} // namespace

// With length 0 the result is the start value, 0xFFFFFFFF.
std::uint32_t PacketChecksum(const std::uint8_t* data, std::size_t length)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
