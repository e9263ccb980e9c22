/*
 * Turns chat lines, notices and slash command requests into payloads, for both the server's and
 * the client's side of a connection. Each call fills its own writer from the opcode on and returns
 * the bytes, so calls need no order. Requests made of a sub byte and one text share a single
 * helper. The server's builders can also announce a length or count that differs from what they
 * write.
 */
#include "tools/testserver/ChatPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kChat = 0x10, kNotice = 0x2E, kSelectTarget = 0x35, kWarp = 0x1E, kTime = 0x13,
                       kWeather = 0x14, kCountQuery = 0x36, kPeriodic = 0x37, kTown = 0x48, kUserAdmin = 0x40;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// [opcode][sub][u16 length][text]
Bytes SubAndText(std::uint8_t opcode, std::uint8_t sub, std::string_view text)
{
    fixtures::BinaryWriter w;
    // The length counts bytes and is cut to 16 bits, so it matches the text only up to 65535
    // bytes.
    w.U8(opcode).U8(sub).U16(static_cast<std::uint16_t>(text.size())).Bytes(text);
    return ToBytes(w);
}
} // namespace

Bytes Chat(const ChatLine& line)
{
    fixtures::BinaryWriter w;
    w.U8(kChat).U8(line.type).U8(line.nation).I16(line.sender);
    w.U8(static_cast<std::uint8_t>(line.name.size())).Bytes(line.name);
    // declaredTextLength changes only the number: with -1 and the text "hello", the packet holds
    // -1 and then all five bytes.
    w.I16(line.declaredTextLength.value_or(static_cast<std::int16_t>(line.text.size()))).Bytes(line.text);
    return ToBytes(w);
}

Bytes Notice(const std::vector<std::string>& entries, std::optional<std::uint8_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // A declared count of 5 with two entries announces 5 and still writes two.
    w.U8(kNotice).U8(declaredCount.value_or(static_cast<std::uint8_t>(entries.size())));
    for (const std::string& e : entries)
        w.U8(static_cast<std::uint8_t>(e.size())).Bytes(e);
    return ToBytes(w);
}

// The type takes the place of the sub byte. Unlike the server's line under the same opcode, this
// one carries no nation, sender or name.
Bytes ChatFromClient(std::uint8_t type, std::string_view text) { return SubAndText(kChat, type, text); }
Bytes ChatSelectTargetFromClient(std::string_view name) { return SubAndText(kSelectTarget, 0x01, name); }

Bytes GotoFromClient(std::int16_t x10, std::int16_t z10)
{
    fixtures::BinaryWriter w;
    w.U8(kWarp).I16(x10).I16(z10);
    return ToBytes(w);
}

Bytes TimeFromClient(std::uint16_t hour, std::uint16_t minute)
{
    fixtures::BinaryWriter w;
    // The three zero fields must stay, since they put the hour at byte 7 and the minute at byte 9.
    w.U8(kTime).U16(0).U16(0).U16(0).U16(hour).U16(minute);
    return ToBytes(w);
}

Bytes WeatherFromClient(std::uint8_t kind, std::uint16_t amount)
{
    fixtures::BinaryWriter w;
    w.U8(kWeather).U8(kind).U16(amount);
    return ToBytes(w);
}

Bytes CountQueryFromClient() { return {kCountQuery}; }
Bytes PeriodicRequestFromClient() { return {kPeriodic}; }
Bytes TownFromClient() { return {kTown, 0x00}; }
Bytes UserAdminFromClient(std::uint8_t sub, std::string_view name) { return SubAndText(kUserAdmin, sub, name); }

} // namespace testserver::play
