/*
 * Builds single server-to-client payloads as owned byte vectors: the opcode comes first, then the
 * fields in wire order. The builders share no state, so the order of calls does not matter. Bundle
 * packs finished payloads into one more payload, and NestedBundle repeats that on its own result.
 * Length overrides let a caller announce a size that disagrees with the bytes written, which
 * HostilePlayPackets uses to collect malformed input for a reader.
 */
#include "tools/testserver/ProcMainPackets.h"

#include "tools/fixtures/BinaryWriter.h"
#include "tools/testserver/WorldPackets.h"

namespace testserver::play {

namespace {

Bytes Of(const fixtures::BinaryWriter& w)
{
    return Bytes(w.Data().begin(), w.Data().end());
}

} // namespace

Bytes GameStart()
{
    return {0x0D, 0x01};
}

Bytes Time(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour, std::int16_t minute)
{
    fixtures::BinaryWriter w;
    w.U8(0x13).I16(year).I16(month).I16(day).I16(hour).I16(minute);
    return Of(w);
}

// Without an amount the payload ends after the kind, two bytes in all; an amount of 0 is still
// written, so absent and zero differ on the wire.
Bytes Weather(std::uint8_t kind, std::optional<std::int16_t> amount)
{
    fixtures::BinaryWriter w;
    w.U8(0x14).U8(kind);
    if (amount)
        w.I16(*amount);
    return Of(w);
}

Bytes MyInfoHP(std::int16_t maximum, std::int16_t hp)
{
    fixtures::BinaryWriter w;
    w.U8(0x17).I16(maximum).I16(hp);
    return Of(w);
}

Bytes MyInfoMP(std::int16_t maximum, std::int16_t mp)
{
    fixtures::BinaryWriter w;
    w.U8(0x18).I16(maximum).I16(mp);
    return Of(w);
}

Bytes MyInfoExp(std::uint32_t experience)
{
    fixtures::BinaryWriter w;
    w.U8(0x1A).U32(experience);
    return Of(w);
}

Bytes Warp(std::uint16_t x10, std::uint16_t z10)
{
    fixtures::BinaryWriter w;
    w.U8(0x1E).U16(x10).U16(z10);
    return Of(w);
}

Bytes ZoneChangeAsk(std::uint8_t sub)
{
    return {0x27, sub};
}

Bytes ZoneChange(std::uint8_t zoneByte, std::uint16_t x10, std::uint16_t z10, std::int16_t y10, std::uint8_t loadingKind)
{
    fixtures::BinaryWriter w;
    w.U8(0x27).U8(3).U8(zoneByte).U8(0).U16(x10).U16(z10).I16(y10).U8(loadingKind);
    return Of(w);
}

Bytes RealmPoint(std::uint32_t points, std::uint32_t monthly)
{
    fixtures::BinaryWriter w;
    w.U8(0x2A).U8(1).U32(points).U32(monthly);
    return Of(w);
}

// Carries one value where RealmPoint carries two, so sub 1 here gives a payload four bytes shorter
// than RealmPoint's under the same opcode and sub.
Bytes RealmPointSub(std::uint8_t sub, std::uint32_t value)
{
    fixtures::BinaryWriter w;
    w.U8(0x2A).U8(sub).U32(value);
    return Of(w);
}

Bytes ChatSelectTarget(const std::string& name, std::optional<std::int16_t> lengthOverride)
{
    fixtures::BinaryWriter w;
    w.U8(0x35).U8(1).U16(0).I16(lengthOverride.value_or(static_cast<std::int16_t>(name.size()))).Bytes(name);
    return Of(w);
}

Bytes CountQuery(std::int16_t count)
{
    fixtures::BinaryWriter w;
    w.U8(0x36).I16(count);
    return Of(w);
}

Bytes ZoneAbility(std::uint8_t tradeOtherNation, std::uint8_t attackRule, std::uint8_t chatOtherNation,
                  std::uint16_t value)
{
    fixtures::BinaryWriter w;
    w.U8(0x5E).U8(1).U8(tradeOtherNation).U8(attackRule).U8(chatOtherNation).U16(value);
    return Of(w);
}

Bytes QuestStart(std::uint16_t quest, std::uint8_t result)
{
    fixtures::BinaryWriter w;
    w.U8(0x64).U8(0).U16(quest).U8(result);
    return Of(w);
}

// The override changes only the announced length; the whole text is written either way. Without
// it, a text above 32767 bytes would wrap to a negative length.
Bytes DebugText(const std::string& text, std::optional<std::int16_t> lengthOverride)
{
    fixtures::BinaryWriter w;
    w.U8(0xFE).I16(lengthOverride.value_or(static_cast<std::int16_t>(text.size()))).Bytes(text);
    return Of(w);
}

Bytes Bundle(const std::vector<Bytes>& packets, std::optional<std::uint16_t> endOverride)
{
    Bytes body;
    for (const Bytes& p : packets) {
        // The length goes low byte first in two bytes, so a packet above 65535 bytes would lose
        // its upper bits.
        body.push_back(static_cast<std::uint8_t>(p.size()));
        body.push_back(static_cast<std::uint8_t>(p.size() >> 8));
        body.insert(body.end(), p.begin(), p.end());
    }
    // The end counts from the opcode: 1 byte of opcode, 2 of the end field itself, then the body.
    // One 3-byte packet makes a body of 5 and an end of 8, the payload's full size.
    const auto end = endOverride.value_or(static_cast<std::uint16_t>(3 + body.size()));
    fixtures::BinaryWriter w;
    w.U8(0x44).U16(end).Bytes(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    return Of(w);
}

Bytes OverrunningBundle(const Bytes& packet, std::uint16_t announced)
{
    // The end leaves room for the announced length, so those two agree and only the real byte
    // count betrays the overrun: 400 announced gives 408, while a 3-byte packet makes just 8
    // bytes.
    const auto end = static_cast<std::uint16_t>(announced + 8);
    fixtures::BinaryWriter w;
    w.U8(0x44).U16(end).U16(announced).Bytes(
        std::string_view(reinterpret_cast<const char*>(packet.data()), packet.size()));
    return Of(w);
}

// Each level adds 5 bytes, so a 3-byte packet at depth 12 becomes 63; depth 0 returns the packet
// unchanged.
Bytes NestedBundle(const Bytes& packet, int depth)
{
    Bytes out = packet;
    for (int i = 0; i < depth; ++i)
        out = Bundle({out});
    return out;
}

Bytes CharacterSelectReply(std::uint8_t result, std::uint8_t zoneByte, std::uint16_t x10, std::uint16_t z10,
                           std::int16_t y10, std::uint8_t loadingKind)
{
    fixtures::BinaryWriter w;
    w.U8(0x04).U8(result);
    // Only result 1 carries the place; for other results the remaining arguments are ignored and
    // two bytes go out.
    if (result == 1)
        w.U8(zoneByte).U16(x10).U16(z10).I16(y10).U8(loadingKind);
    return Of(w);
}

Bytes VersionReply(std::uint16_t version)
{
    fixtures::BinaryWriter w;
    w.U8(0x2B).U16(version);
    return Of(w);
}

std::vector<Bytes> HostilePlayPackets()
{
    std::vector<Bytes> out = {
        NestedBundle(CountQuery(1), 12),
        OverrunningBundle(CountQuery(2), 400),
        Bundle({CountQuery(3)}, 0xFFFF),
        DebugText("x", 3000),
        DebugText("y", -5),
        ChatSelectTarget("z", -7),
        world::RegionUserList({1, 2, 3}, 30000),
        world::RegionNPCList({10001}, -4),
        world::Cut(world::RegionNPCList({10001, 10002}), 4),
        world::UserMove(2999, 65535, 65535, -32768, 32767, 3),
        world::NPCMove(32767, 0, 0, -1),
    };
    // Bare opcodes: the payload ends before the first field a reader would expect.
    for (const std::uint8_t opcode : {std::uint8_t(0x27), std::uint8_t(0x3C), std::uint8_t(0x44)})
        out.push_back({opcode});
    return out;
}

} // namespace testserver::play
