#include "client/net/PacketCipher.h"

#include "client/net/CipherConstants.h"

#include <array>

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
    sessionKey = key ^ m_builtInKeyPart;
    sendSequence = 0;
    cipherOn = key != 0;
}

SessionCipherState& GameCipherState()
{
    static SessionCipherState state;
    return state;
}

void ApplyPacketCipher(std::uint64_t sessionKey, int length, const std::uint8_t* in, std::uint8_t* out)
{
    if (length <= 0)
        return;
    std::uint8_t key[8];
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<std::uint8_t>(sessionKey >> (8 * i));
    const auto lengthByte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(length) * cc::kLengthMultiplier);
    std::uint16_t running = cc::kKeystreamSeed;
    for (int i = 0; i < length; ++i) {
        out[i] = static_cast<std::uint8_t>(in[i] ^ key[i & 7] ^ (running >> 8) ^ lengthByte);
        running = static_cast<std::uint16_t>(running * cc::kKeystreamMultiplier);
    }
}

void ApplyPacketCipher(int length, const std::uint8_t* in, std::uint8_t* out)
{
    ApplyPacketCipher(GameCipherState().sessionKey, length, in, out);
}

namespace {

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

std::uint32_t PacketChecksum(const std::uint8_t* data, std::size_t length)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
