#pragma once
// The compressed-packet opcode (GameOpcode::CompressedPacket): the body is [u16 compressed length C]
// [u16 unpacked length N][u32 unused][C bytes of LZF data]. The procedure base calls this for the
// opcode; the unpacked packet goes back through the procedure's own packet handling.
#include <functional>

class Packet;

// Reads the body from the packet's read position (just behind the opcode). When the data unpack to
// exactly N bytes, a new packet of them is given to dispatch (its result is the caller's business);
// otherwise, and when fewer than C bytes are left, the packet is dropped without a message.
// Compressed packets may hold compressed packets one level deep; a packet unpacked from within
// that is dropped with a log line, so a hostile server cannot make the client recurse.
void HandleCompressedPacket(Packet& packet, const std::function<void(Packet&)>& dispatch);

// Levels of compressed packets that may be open at once (the outer one and one inside it).
constexpr int kMaxCompressedNesting = 2;
