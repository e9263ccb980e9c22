// The enciphered receive path. Byte 0 picks the mode, bytes 1-8 are the session key.
// Mode bit 0 set: the rest is server bodies, each [u16 length][body] (marker first, as a server writes
//   them); the harness enciphers each with the session key and frames it, so the fuzzer works on what
//   the client sees after deciphering and reaches past the marker check.
// Mode bit 0 clear: the rest is received bytes as they are (hostile frames and ciphertext).
// The stream goes into the socket in two pieces split where byte 0 says. Deciphered packets go through
// the compressed-packet handling as the procedure base sends them.
#include "client/net/CAPISocket.h"
#include "client/net/CompressedPacket.h"
#include "client/net/GameOpcode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Dispatch(Packet& p)
{
    if (p.ReadUInt8() == std::uint8_t(GameOpcode::CompressedPacket))
        HandleCompressedPacket(p, Dispatch);
}

// Frames every [u16 length][body] record, enciphered with key, as the server sends it.
std::vector<std::uint8_t> EncipheredFrames(std::uint64_t key, const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        const std::size_t body = out.size() + 4;
        out.insert(out.end(), {0xAA, 0x55, std::uint8_t(length), std::uint8_t(length >> 8)});
        out.insert(out.end(), data + at, data + at + length);
        ApplyPacketCipher(key, static_cast<int>(length), out.data() + body, out.data() + body);
        out.insert(out.end(), {0x55, 0xAA});
        at += length;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const std::uint8_t mode = data[0];
    std::uint64_t key = 0;
    std::memcpy(&key, data + 1, 8);
    data += 9;
    size -= 9;
    // One socket for the whole run (its buffers are large); Release puts it back to its first state.
    static SessionCipherState cipher; // outlives the socket, whose destructor resets it
    static CAPISocket socket;
    socket.SetCipherState(&cipher);
    socket.Release();
    cipher.SetBuiltInKeyPart(0);
    cipher.ApplyVersionAnswer(true, key | 1);

    std::vector<std::uint8_t> stream;
    if (mode & 1)
        stream = EncipheredFrames(cipher.sessionKey, data, size);
    else
        stream.assign(data, data + size);
    const std::size_t split = stream.empty() ? 0 : (mode >> 1) % stream.size();
    socket.AcceptBytes(stream.data(), split);
    socket.AcceptBytes(stream.data() + split, stream.size() - split);
    while (auto packet = socket.PopPacket())
        Dispatch(*packet);

    // The same bytes as one plain packet, to reach the unpacking directly.
    Packet raw(data, size);
    Dispatch(raw);
    return 0;
}
