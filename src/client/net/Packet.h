#pragma once
// One received or unpacked game packet; its first byte is the opcode (GameOpcode).
#include "client/net/ByteBuffer.h"

class Packet : public ByteBuffer {
public:
    Packet() { Bytes().reserve(32); }
    Packet(const void* bytes, std::size_t n)
    {
        Bytes().reserve(n < 32 ? 32 : n);
        Append(bytes, n);
    }
};
