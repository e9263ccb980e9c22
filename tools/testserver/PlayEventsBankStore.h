#pragma once
// The test server's events, clan bank and power-up store in play: a schedule of two demo events (one open
// for registration, one starting soon) on the server's clock, with registration answers; a clan bank with
// a few items that every member may put bag items into and that the chief and the vice chief may take out
// of; and a store catalogue of demo items with a Wyrmcoin balance that a purchase spends. Puts, takes and
// purchases move the items out of or into the own bag, which the client learns through item count
// changes. It only makes payloads (the server sends them); not thread-safe: the server calls it under its
// lock.
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/WindowStorePackets.h"
#include "tools/testserver/WorldPackets.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <vector>

class Packet;

namespace testserver {

class PlayEventsBankStore {
public:
    static constexpr std::uint8_t kOpenEvent = 4;   // a registration event, open now
    static constexpr std::uint8_t kSoonEvent = 1;   // starts within minutes
    static constexpr std::uint32_t kStartBalance = 5000;

    using Bag = std::array<world::SlotDesc, 28>;
    // What the bank and the store see of the own character: its bag, and its clan and duty there.
    struct Own {
        Bag& bag;
        std::int16_t clan = 0;
        std::uint8_t duty = 0; // 1 chief, 2 vice chief: they may take items out
    };

    PlayEventsBankStore() { Enter(std::time(nullptr)); }
    // Everything back to its start; now gives the server's weekday and time of day.
    void Enter(std::time_t now);
    // The answers to one payload of the client (opcode first); none for payloads it does not take.
    std::vector<Bytes> Answer(const Bytes& payload, std::time_t now, Own own);
    static bool Takes(const Bytes& payload);

    const std::set<std::uint8_t>& Registered() const { return m_registered; }
    std::uint32_t Balance() const { return m_balance; }
    const std::map<std::uint8_t, play::ClanBankEntryFields>& Bank() const { return m_bank; }

private:
    Bytes List(std::time_t now) const;
    Bytes BankReply(std::uint8_t action, std::uint8_t result, const Own& own) const;
    void AnswerBank(Packet& in, Own& own, std::vector<Bytes>& out);
    void AnswerStore(std::uint8_t sub, Packet& in, Own& own, std::vector<Bytes>& out);

    std::vector<play::EventFields> m_events;
    std::set<std::uint8_t> m_registered;
    std::map<std::uint8_t, play::ClanBankEntryFields> m_bank;
    std::vector<play::PowerUpProductFields> m_catalogue;
    std::uint32_t m_balance = kStartBalance;
};

} // namespace testserver
