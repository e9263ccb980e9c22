/*
 * Plays the events, the clan bank and the power-up store on state kept in memory. Enter fills the
 * events, bank, catalogue and balance and drops earlier registrations, so it has to run before the
 * first Answer. Answer reads the opcode and sub code, handles events itself and hands the same
 * Packet on to AnswerBank or AnswerStore, which continue reading where it stopped. Both change the
 * entries of own.bag and add to the replies in the order they are to be sent.
 */
#include "tools/testserver/PlayEventsBankStore.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"

#include <algorithm>

namespace testserver {

namespace {
constexpr std::uint8_t kEvents = 0x7C, kClan = 0x3C, kClanBank = 0x48, kPowerUp = 0x6A;
constexpr std::uint8_t kBagArea = 1, kBankSlots = 96, kNotInClan = 2;
constexpr std::int16_t kBoughtDurability = 100;

// The chief and the vice chief of a clan may take items out of its bank.
bool MayTake(const PlayEventsBankStore::Own& own) { return own.clan > 0 && (own.duty == 1 || own.duty == 2); }

// Uses localtime_r, which writes to the caller's buffer instead of one shared by the whole
// process.
std::tm LocalTime(std::time_t t)
{
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
} // namespace

// Two bytes are the minimum because Answer reads an opcode and a sub code from every payload it
// takes.
bool PlayEventsBankStore::Takes(const Bytes& payload)
{
    if (payload.size() < 2)
        return false;
    return payload[0] == kEvents || payload[0] == kPowerUp || (payload[0] == kClan && payload[1] == kClanBank);
}

void PlayEventsBankStore::Enter(std::time_t now)
{
    // Start times are counted in minutes of the day. The added day keeps the open event's start
    // from going negative: at 00:05 it is 5 + 1440 - 15 = 1430, or 23:50.
    const std::tm t = LocalTime(now);
    // The open event started a quarter of an hour ago and runs an hour; the other starts in 5 minutes.
    const int openStart = (t.tm_hour * 60 + t.tm_min + 24 * 60 - 15) % (24 * 60);
    // Wraps past midnight: at 23:58 it is 1443 % 1440 = 3, or 00:03.
    const int soonStart = (t.tm_hour * 60 + t.tm_min + 5) % (24 * 60);
    play::EventFields open;
    open.id = kOpenEvent;
    open.state = 2;
    open.minLevel = 1;
    open.maxLevel = 83;
    open.duration = 60;
    open.secondsToChange = 45 * 60;
    open.name = "Border Defence";
    open.description = "Hold the border keep against the other nation's raiders until the horn sounds.";
    open.rewards = "National points and a chest of gold for every defender.";
    open.starts = {{0x7F, std::uint8_t(openStart / 60), std::uint8_t(openStart % 60)}, {0x41, 20, 0}};
    play::EventFields soon;
    soon.id = kSoonEvent;
    soon.state = 1;
    soon.minLevel = 10;
    soon.maxLevel = 60;
    soon.duration = 30;
    // The start falls on a whole minute, so the seconds already gone are taken off: at 12:00:20
    // there are 280 left until 12:05.
    soon.secondsToChange = 5 * 60 - t.tm_sec;
    soon.name = "Chaos Arena";
    soon.description = "Every fighter for themselves in the arena of chaos.";
    soon.rewards = "Experience and a blessing.";
    soon.starts = {{0x7F, std::uint8_t(soonStart / 60), std::uint8_t(soonStart % 60)}, {0x3E, 21, 30}};
    m_events = {open, soon};
    m_registered.clear();

    m_bank.clear();
    // The map key and the entry's first field are the same slot; replies send only the entry, so
    // the two must agree.
    m_bank[0] = {0, std::uint32_t(demo::kDemoSword), 100, 1};
    m_bank[5] = {5, std::uint32_t(demo::kDemoShield + demo::kDemoPlus8), 80, 1};
    m_bank[13] = {13, std::uint32_t(demo::kDemoBoots), 50, 1};

    m_catalogue = {{1, 1, 1, std::uint32_t(demo::kDemoLongCoat), 1, 1200},
                   {2, 2, 2, std::uint32_t(demo::kDemoSword + demo::kDemoFire), 1, 2500},
                   {3, 3, 0, std::uint32_t(demo::kDemoBoots), 5, 300},
                   {4, 4, 0, std::uint32_t(demo::kDemoBow), 1, 9000}};
    m_balance = kStartBalance;
}

Bytes PlayEventsBankStore::List(std::time_t now) const
{
    const std::tm t = LocalTime(now);
    return play::EventList(std::uint8_t(t.tm_wday), std::uint8_t(t.tm_hour), std::uint8_t(t.tm_min),
                           std::uint8_t(t.tm_sec), m_events);
}

// Every reply carries the whole bank, refusals included, except when the player has no clan.
Bytes PlayEventsBankStore::BankReply(std::uint8_t action, std::uint8_t result, const Own& own) const
{
    std::vector<play::ClanBankEntryFields> entries;
    if (result != kNotInClan)
        for (const auto& [slot, entry] : m_bank)
            entries.push_back(entry);
    return play::ClanBankReply(action, result, MayTake(own), entries);
}

std::vector<Bytes> PlayEventsBankStore::Answer(const Bytes& payload, std::time_t now, Own own)
{
    std::vector<Bytes> out;
    if (!Takes(payload))
        return out;
    Packet in(payload.data(), payload.size());
    const std::uint8_t opcode = in.ReadUInt8();
    const std::uint8_t sub = in.ReadUInt8();
    if (opcode == kEvents) {
        if (sub == 1) {
            out.push_back(List(now));
        } else if (sub == 3) {
            const std::uint8_t id = in.ReadUInt8();
            const play::EventFields* event = nullptr;
            for (const play::EventFields& e : m_events)
                if (e.id == id)
                    event = &e;
            std::uint8_t result = 2;
            if (event && event->state == 2) {
                // Events 3 to 5 are joined by registering, and the same request again cancels it:
                // the first gives 6, the second 8. Others that are open give 1; an unknown event
                // or one in another state keeps 2.
                const bool registration = id >= 3 && id <= 5;
                if (!registration)
                    result = 1;
                else if (m_registered.erase(id))
                    result = 8;
                else {
                    m_registered.insert(id);
                    result = 6;
                }
            }
            out.push_back(play::EventJoinResult(id, result));
        }
    } else if (opcode == kClan) {
        // The sub code has been read, so the action is next in the packet.
        AnswerBank(in, own, out);
    } else if (opcode == kPowerUp) {
        AnswerStore(sub, in, own, out);
    }
    return out;
}

void PlayEventsBankStore::AnswerBank(Packet& in, Own& own, std::vector<Bytes>& out)
{
    const std::uint8_t action = in.ReadUInt8();
    if (action < 1 || action > 3)
        return;
    if (own.clan <= 0) {
        out.push_back(BankReply(action, kNotInClan, own));
        return;
    }
    if (action == 1) {
        out.push_back(BankReply(1, 1, own));
        return;
    }
    const std::uint8_t slot = in.ReadUInt8();
    const std::uint32_t item = in.ReadUInt32();
    if (action == 2) {
        // The whole bag entry goes into the first free bank slot.
        std::uint8_t free = 0;
        // Takes the lowest gap: with slots 0, 5 and 13 filled it stops at 1. Reaching kBankSlots
        // means that the bank is full.
        while (free < kBankSlots && m_bank.count(free))
            ++free;
        // The client names both slot and item, and both must agree with the bag. Item 0 is refused
        // because it would match an empty entry.
        if (slot >= own.bag.size() || own.bag[slot].itemId != item || item == 0) {
            out.push_back(BankReply(2, 6, own));
        } else if (free == kBankSlots) {
            out.push_back(BankReply(2, 4, own));
        } else {
            world::SlotDesc& from = own.bag[slot];
            m_bank[free] = {free, item, from.durability, from.count};
            // Cleared only after the bank has its copy, since from refers to the bag entry itself.
            from = {};
            out.push_back(BankReply(2, 1, own));
            // A count of 0 reports the bag slot as emptied.
            out.push_back(world::ItemCountChange({{kBagArea, slot, item, 0, 0, 0}}));
        }
        return;
    }
    const auto it = m_bank.find(slot);
    const auto empty = std::find_if(own.bag.begin(), own.bag.end(), [](const world::SlotDesc& s) { return s.itemId == 0; });
    // The refusals have an order: first the right to take, then the item, then room in the bag.
    // Nothing is changed until all three hold.
    if (!MayTake(own)) {
        out.push_back(BankReply(3, 3, own));
    } else if (it == m_bank.end() || it->second.itemId != item) {
        out.push_back(BankReply(3, 9, own));
    } else if (empty == own.bag.end()) {
        out.push_back(BankReply(3, 5, own));
    } else {
        // A copy, because erase destroys the entry while the message below still needs it.
        const play::ClanBankEntryFields taken = it->second;
        *empty = {taken.itemId, taken.durability, taken.count};
        m_bank.erase(it);
        out.push_back(BankReply(3, 1, own));
        // The distance from begin is the bag slot. A negative count is raised to 0 first, or the
        // unsigned cast would make it huge.
        out.push_back(world::ItemCountChange({{kBagArea, std::uint8_t(empty - own.bag.begin()), taken.itemId,
                                               std::uint32_t(std::max<int>(0, taken.count)), 0,
                                               std::uint16_t(taken.durability)}}));
    }
}

// Sub 1 lists the catalogue with the balance and sub 3 buys one product; other subs get no answer.
void PlayEventsBankStore::AnswerStore(std::uint8_t sub, Packet& in, Own& own, std::vector<Bytes>& out)
{
    if (sub == 1) {
        out.push_back(play::PowerUpList(m_balance, m_catalogue));
        return;
    }
    if (sub != 3)
        return;
    const std::int16_t product = std::int16_t(in.ReadUInt16());
    const play::PowerUpProductFields* p = nullptr;
    for (const play::PowerUpProductFields& c : m_catalogue)
        if (c.productId == product)
            p = &c;
    const auto empty = std::find_if(own.bag.begin(), own.bag.end(), [](const world::SlotDesc& s) { return s.itemId == 0; });
    // Without a product there is no item to name, so 0 is sent.
    if (!p) {
        out.push_back(play::PowerUpResult(9, m_balance, 0));
    } else if (p->price > m_balance) {
        out.push_back(play::PowerUpResult(2, m_balance, p->itemId));
    } else if (empty == own.bag.end()) {
        out.push_back(play::PowerUpResult(3, m_balance, p->itemId));
    } else {
        // The price was checked against the balance above, so this cannot fall below zero; a price
        // equal to the balance is accepted and leaves 0.
        m_balance -= p->price;
        *empty = {p->itemId, kBoughtDurability, p->count};
        out.push_back(play::PowerUpResult(1, m_balance, p->itemId));
        out.push_back(play::PowerUpBalance(m_balance));
        // A purchase is answered by three payloads: the result, the new balance and the filled bag
        // slot.
        out.push_back(world::ItemCountChange({{kBagArea, std::uint8_t(empty - own.bag.begin()), p->itemId,
                                               std::uint32_t(std::max<int>(0, p->count)), 0,
                                               std::uint16_t(kBoughtDurability)}}));
    }
}

} // namespace testserver
