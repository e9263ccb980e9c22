/*
 * Builds the payloads of the events window, the clan bank and the power-up store, both what the
 * server sends and what the client asks. Each builder keeps no state: it appends fields in wire
 * order, opcode first and then the sub-opcode, and returns the bytes without a frame. A request
 * and its answer can share the same leading bytes, so the direction has to be known to read them.
 * The list builders can declare a count that differs from the entries written.
 */
#include "tools/testserver/WindowStorePackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kEvents = 0x7C, kClan = 0x3C, kClanBank = 0x48, kPowerUp = 0x6A;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// The length goes into one byte, so s must not exceed 255 bytes: a size of 300 would be written as
// 44, and a reader would take the rest of the text for the next fields.
fixtures::BinaryWriter& ByteText(fixtures::BinaryWriter& w, const std::string& s)
{
    return w.U8(static_cast<std::uint8_t>(s.size())).Bytes(s);
}
// The same with a signed 16-bit length, which holds up to 32767 bytes.
fixtures::BinaryWriter& ShortText(fixtures::BinaryWriter& w, const std::string& s)
{
    return w.I16(static_cast<std::int16_t>(s.size())).Bytes(s);
}
} // namespace

Bytes EventList(std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                const std::vector<EventFields>& events, std::optional<std::uint8_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kEvents).U8(1).U8(weekday).U8(hour).U8(minute).U8(second);
    // A declared count replaces only this byte; the loop still writes the real events. Declaring 5
    // with two events gives a list that ends early for its reader.
    w.U8(declaredCount.value_or(static_cast<std::uint8_t>(events.size())));
    for (const EventFields& e : events) {
        w.U8(e.id).U8(e.state).I16(e.joinable).I16(e.minLevel).I16(e.maxLevel).I16(e.duration).I32(e.secondsToChange);
        ByteText(w, e.name);
        ShortText(w, e.description);
        ShortText(w, e.rewards);
        // Works like the event count, but for one event: a wrong value here also shifts where the
        // reader looks for the next event.
        w.U8(e.declaredStarts.value_or(static_cast<std::uint8_t>(e.starts.size())));
        for (const EventStartFields& s : e.starts)
            w.U8(s.dayMask).U8(s.hour).U8(s.minute);
    }
    return ToBytes(w);
}

Bytes EventState(std::uint8_t id, std::uint8_t state, std::int32_t secondsToChange)
{
    fixtures::BinaryWriter w;
    w.U8(kEvents).U8(2).U8(id).U8(state).I32(secondsToChange);
    return ToBytes(w);
}

// Four bytes with the result last; the client's request has the same sub-opcode 3 but stops after
// the id.
Bytes EventJoinResult(std::uint8_t id, std::uint8_t result) { return {kEvents, 3, id, result}; }

Bytes EventScores(bool shown, const std::string& title, std::int32_t rodav, std::int32_t zeDorad,
                      std::int32_t target, const std::string& text, std::int32_t secondsLeft)
{
    fixtures::BinaryWriter w;
    w.U8(kEvents).U8(4).U8(shown ? 1 : 0);
    ByteText(w, title).I32(rodav).I32(zeDorad).I32(target);
    ShortText(w, text).I32(secondsLeft);
    return ToBytes(w);
}

Bytes EventQuest(bool shown, const std::string& title,
                        const std::vector<std::pair<std::string, bool>>& objectives, const std::string& footer)
{
    fixtures::BinaryWriter w;
    w.U8(kEvents).U8(5).U8(shown ? 1 : 0);
    ByteText(w, title).U8(static_cast<std::uint8_t>(objectives.size()));
    for (const auto& o : objectives)
        ByteText(w, o.first).U8(o.second ? 1 : 0);
    ShortText(w, footer);
    return ToBytes(w);
}

Bytes EventListRequest() { return {kEvents, 1}; }
Bytes EventJoinRequest(std::uint8_t id) { return {kEvents, 3, id}; }

// The clan bank is a sub-opcode of the clan opcode, so the action is the third byte. Each entry
// takes 9 bytes, whatever count is declared.
Bytes ClanBankReply(std::uint8_t action, std::uint8_t result, bool mayTake,
                    const std::vector<ClanBankEntryFields>& entries, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanBank).U8(action).U8(result).U8(mayTake ? 1 : 0);
    w.I16(declaredCount.value_or(static_cast<std::int16_t>(entries.size())));
    for (const ClanBankEntryFields& e : entries)
        w.U8(e.slot).U32(e.itemId).I16(e.durability).I16(e.count);
    return ToBytes(w);
}

Bytes ClanBankOpen() { return {kClan, kClanBank, 1}; }

Bytes ClanBankPut(std::uint8_t bagSlot, std::uint32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanBank).U8(2).U8(bagSlot).U32(itemId);
    return ToBytes(w);
}

// Same layout as the put request; action 3 makes the slot one of the bank instead of the bag.
Bytes ClanBankTake(std::uint8_t bankSlot, std::uint32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanBank).U8(3).U8(bankSlot).U32(itemId);
    return ToBytes(w);
}

Bytes PowerUpList(std::uint32_t balance, const std::vector<PowerUpProductFields>& products,
                  std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // The header is 8 bytes and each product 14, so two products give 36 bytes.
    w.U8(kPowerUp).U8(1).U32(balance).I16(declaredCount.value_or(static_cast<std::int16_t>(products.size())));
    for (const PowerUpProductFields& p : products)
        w.I16(p.productId).U8(p.category).U8(p.badge).U32(p.itemId).I16(p.count).U32(p.price);
    return ToBytes(w);
}

Bytes PowerUpResult(std::uint8_t result, std::uint32_t balance, std::uint32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kPowerUp).U8(3).U8(result).U32(balance).U32(itemId);
    return ToBytes(w);
}

Bytes PowerUpBalance(std::uint32_t balance)
{
    fixtures::BinaryWriter w;
    w.U8(kPowerUp).U8(5).U32(balance);
    return ToBytes(w);
}

Bytes PowerUpOpen() { return {kPowerUp, 1}; }
Bytes PowerUpClose() { return {kPowerUp, 2}; }

// Shares sub-opcode 3 with the result, which is 11 bytes long against 4 here.
Bytes PowerUpBuy(std::uint16_t productId)
{
    fixtures::BinaryWriter w;
    w.U8(kPowerUp).U8(3).U16(productId);
    return ToBytes(w);
}

} // namespace testserver::play
