/*
 * Builds party payloads for both directions as plain byte vectors, without keeping any state. Each
 * one starts with the opcode and a sub code, and SubAndId makes the common start of those that go
 * on with a 16-bit number. The same sub code can mean different things by direction, so a payload
 * alone does not tell who sent it.
 */
#include "tools/testserver/PartyPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kParty = 0x2F;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

Bytes SubAndId(std::uint8_t sub, std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kParty).U8(sub).I16(id);
    return ToBytes(w);
}
} // namespace

Bytes PartyInvitation(std::int16_t inviter, std::string_view name)
{
    fixtures::BinaryWriter w;
    // The length is cut to 16 bits while the name is written whole, so names must stay below 65536
    // bytes.
    w.U8(kParty).U8(0x02).I16(inviter).U16(static_cast<std::uint16_t>(name.size())).Bytes(name);
    return ToBytes(w);
}

Bytes PartyMemberJoined(const PartyMemberFields& m)
{
    fixtures::BinaryWriter w;
    w.U8(kParty).U8(0x03).I16(m.id).U8(0).U16(static_cast<std::uint16_t>(m.name.size())).Bytes(m.name);
    w.I16(m.hpMax).I16(m.hp).U8(m.level).U16(m.classCode).I16(m.mpMax).I16(m.mp).U8(0);
    return ToBytes(w);
}

// Shares sub 0x03 with PartyMemberJoined, where a member's id stands in the place of the code;
// only the sign tells the two apart.
Bytes PartyInvitationFailed(std::int16_t code) { return SubAndId(0x03, code); }
Bytes PartyMemberLeft(std::int16_t id) { return SubAndId(0x04, id); }
Bytes PartyDisbanded() { return {kParty, 0x05}; }

Bytes PartyHPMP(std::int16_t id, std::int16_t hpMax, std::int16_t hp, std::int16_t mpMax, std::int16_t mp)
{
    fixtures::BinaryWriter w;
    w.U8(kParty).U8(0x06).I16(id).I16(hpMax).I16(hp).I16(mpMax).I16(mp);
    return ToBytes(w);
}

Bytes PartyLevel(std::int16_t id, std::uint8_t level)
{
    // The level follows the four bytes of SubAndId, at index 4.
    Bytes b = SubAndId(0x07, id);
    b.push_back(level);
    return b;
}

Bytes PartyClass(std::int16_t id, std::uint16_t classCode)
{
    fixtures::BinaryWriter w;
    w.U8(kParty).U8(0x08).I16(id).U16(classCode);
    return ToBytes(w);
}

Bytes PartyStatus(std::int16_t id, std::uint8_t kind, std::uint8_t value)
{
    Bytes b = SubAndId(0x09, id);
    b.push_back(kind);
    b.push_back(value);
    return b;
}

Bytes PartyInviteFromClient(std::uint8_t sub, std::string_view name)
{
    fixtures::BinaryWriter w;
    w.U8(kParty).U8(sub).U16(static_cast<std::uint16_t>(name.size())).Bytes(name);
    return ToBytes(w);
}

Bytes PartyAnswerFromClient(std::uint8_t accept) { return {kParty, 0x02, accept}; }
Bytes PartyRemoveFromClient(std::int16_t id) { return SubAndId(0x04, id); }
// Byte for byte the same as PartyDisbanded.
Bytes PartyDisbandFromClient() { return {kParty, 0x05}; }

} // namespace testserver::play
