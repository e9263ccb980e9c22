#pragma once
// The test server's automatic looting in play: the client's switch ([0x7E][1][u8 on]) is kept; while it is
// on, every loot bundle that a kill drops is announced with its items ([0x7E][2], the non-empty slots of
// the bundle), and each pick the client sends back ([0x7E][3][i32 bundle][i32 item]) is taken from the
// bundle as the loot window's pick-up would be, with the same answer (0x26). It only makes payloads (the
// server sends them); not thread-safe: the server calls it under its lock.
#include "tools/testserver/GeneratorPackets.h"
#include "tools/testserver/PlayLoot.h"

#include <cstdint>
#include <vector>

namespace testserver {

class PlayAutoLoot {
public:
    static constexpr std::uint8_t kOpcode = 0x7E, kBundleDrop = 0x23;

    static bool Takes(std::uint8_t opcode) { return opcode == kOpcode; }
    bool On() const { return m_on; }
    // The switch, or the loot pick-up request (opcode 0x26) that a pick stands for; nothing for others.
    std::vector<Bytes> TakeRequests(const Bytes& payload);
    // The notices of the bundles that these answers of the zone dropped, while the switch is on.
    std::vector<Bytes> Notices(const std::vector<Bytes>& answers, const PlayLoot& loot) const;

private:
    bool m_on = false;
};

} // namespace testserver
