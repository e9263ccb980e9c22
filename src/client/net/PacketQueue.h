#pragma once
// The received packets waiting for the active procedure, oldest first: a ring that grows only when more
// packets wait than ever before, so a steady stream of packets queues without allocating.
#include "client/net/Packet.h"

#include <cstddef>
#include <memory>
#include <vector>

class PacketQueue {
public:
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    std::unique_ptr<Packet>& front() { return m_ring[m_head]; }
    std::unique_ptr<Packet>& operator[](std::size_t i) { return m_ring[(m_head + i) % m_ring.size()]; }
    void push_back(std::unique_ptr<Packet> packet);
    void pop_front();
    void clear();

private:
    std::vector<std::unique_ptr<Packet>> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};
