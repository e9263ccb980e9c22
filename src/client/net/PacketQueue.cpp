/*
 * Queues owned packets in a ring of pointers, doubling it when full and otherwise reusing freed
 * slots.
 */
#include "client/net/PacketQueue.h"

void PacketQueue::push_back(std::unique_ptr<Packet> packet)
{
    if (m_count == m_ring.size()) {
        std::vector<std::unique_ptr<Packet>> larger(m_ring.empty() ? 16 : m_ring.size() * 2);
        // Indexing through operator[] straightens a wrapped ring, so the oldest packet lands in
        // slot 0 and the head can restart there.
        for (std::size_t i = 0; i < m_count; ++i)
            larger[i] = std::move((*this)[i]);
        m_ring = std::move(larger);
        m_head = 0;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = std::move(packet);
    ++m_count;
}

void PacketQueue::pop_front()
{
    if (m_count == 0)
        return;
    // Frees the packet now rather than when the slot is next written.
    m_ring[m_head].reset();
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
}

void PacketQueue::clear()
{
    while (!empty())
        pop_front();
    m_head = 0;
}
