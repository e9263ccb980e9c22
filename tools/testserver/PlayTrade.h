#pragma once
// The test server's trading demo user: in the populated zone a trade asked of the demo user is taken at
// once, the user offers potions and gold, the own offers are taken while the own bag and gold hold them,
// and the own confirmation completes the trade on the own bag and gold (the own offers leave it, the
// user's potions join a stack or a free slot). Not thread-safe: the zone calls it.
//
//   client -> server  30 01 | i16 target | u8 kind      ask for a trade
//                     30 03 | u8 bag slot | u32 item | u32 count   offer (gold: the gold item, slot 255)
//                     30 05                           confirm        30 08  cancel
//   server -> client  30 02 | u8 result               the user's answer (1 taken, 0 refused)
//                     30 04 | u32 item | u32 count | i16 durability   what the user offers
//                     30 03 | u8 result               an own offer taken (1) or refused (0)
//                     30 06, then 30 07 | u8 1 | u32 gold | i16 n | n x (u8 slot | u32 item | i16 count |
//                     i16 durability)                  the user confirms; done with the items received
//                     30 07 | u8 0                     failed (nothing of the trade happens)
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testserver {

class PlayTrade {
public:
    static constexpr std::uint8_t kTrade = 0x30;
    static constexpr std::uint32_t kPartnerGold = 300;
    static constexpr std::int16_t kPartnerPotions = 5;
    using Bag = std::array<world::SlotDesc, 28>;

    // The answers to a trade packet of the client with the demo user partner (none for the others).
    std::vector<Bytes> Answer(const Bytes& payload, std::int16_t partner, Bag& bag, std::uint32_t& gold);
    bool Open() const { return m_open; }

private:
    struct Offer {
        std::uint8_t slot;
        std::uint32_t itemId;
        std::uint32_t count;
    };
    Bytes TakeOffer(std::uint8_t slot, std::uint32_t itemId, std::uint32_t count, const Bag& bag, std::uint32_t gold);
    std::vector<Bytes> Complete(Bag& bag, std::uint32_t& gold);

    bool m_open = false;
    std::vector<Offer> m_offers;
};

} // namespace testserver
