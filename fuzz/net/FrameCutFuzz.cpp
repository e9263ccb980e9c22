// Received bytes in pieces of fuzzer-chosen sizes through the plain frame cutter; every queued
// packet is read through the readers as a handler would.
#include "client/net/CAPISocket.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One socket for the whole run (its buffers are large); Release puts it back to its first state.
    static SessionCipherState cipher; // outlives the socket, whose destructor resets it
    static CAPISocket socket;
    socket.SetCipherState(&cipher);
    socket.Release();
    std::size_t at = 0;
    while (at < size) {
        // Each piece is announced by one byte: its length (1..256).
        const std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(data[at]) + 1, size - at - 1);
        ++at;
        socket.AcceptBytes(data + at, piece);
        at += piece;
        while (auto packet = socket.PopPacket()) {
            std::string s;
            packet->ReadUInt8();
            packet->ReadString(s, packet->ReadInt16());
            packet->ReadUInt32();
        }
        if (piece == 0)
            break;
    }
    return 0;
}
