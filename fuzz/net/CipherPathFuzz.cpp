// The enciphered receive path: the first 8 bytes are the session key, the rest received bytes.
// Deciphered packets go through the compressed-packet handling as the procedure base sends them.
#include "client/net/CAPISocket.h"
#include "client/net/CompressedPacket.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

void Dispatch(Packet& p)
{
    if (p.ReadUInt8() == 0x42)
        HandleCompressedPacket(p, Dispatch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint64_t key = 0;
    std::memcpy(&key, data, 8);
    // One socket for the whole run (its buffers are large); Release puts it back to its first state.
    static SessionCipherState cipher; // outlives the socket, whose destructor resets it
    static CAPISocket socket;
    socket.SetCipherState(&cipher);
    socket.Release();
    cipher.SetBuiltInKeyPart(0);
    cipher.ApplyVersionAnswer(true, key | 1);
    socket.AcceptBytes(data + 8, size - 8);
    while (auto packet = socket.PopPacket())
        Dispatch(*packet);

    // The same bytes as a plain stream of compressed packets, to reach the unpacking directly.
    Packet raw(data + 8, size - 8);
    Dispatch(raw);
    return 0;
}
