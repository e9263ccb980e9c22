/*
 * Encodes the requests a client sends for its own character, such as moving, sitting, looting or
 * talking to an NPC. Each function writes one opcode and its arguments in order, with no
 * validation and no state kept between calls, so a test can send any value the field's type can
 * hold.
 */
#include "tools/testserver/CommandPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kMove = 0x06, kStateChange = 0x29, kTargetHP = 0x22, kOpenLoot = 0x24, kNpcTalk = 0x20,
                       kObjectEvent = 0x33, kClientTime = 0x41, kSkillChange = 0x32;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }
} // namespace

Bytes MoveFromClient(std::uint16_t x10, std::uint16_t z10, std::int16_t y10, std::int16_t speed10, std::uint8_t flag)
{
    fixtures::BinaryWriter w;
    // Positions and speed must already be multiplied by ten: x 51.2 is passed as 512. The height
    // and speed are signed, while x and z are not.
    w.U8(kMove).U16(x10).U16(z10).I16(y10).I16(speed10).U8(flag);
    return ToBytes(w);
}

Bytes StateChangeFromClient(std::uint8_t kind, std::uint16_t value)
{
    fixtures::BinaryWriter w;
    // The meaning of value depends on kind; for the sit kind, 1 stands and 2 sits.
    w.U8(kStateChange).U8(kind).U16(value);
    return ToBytes(w);
}

Bytes TargetHPFromClient(std::int16_t id, std::uint8_t flag)
{
    fixtures::BinaryWriter w;
    w.U8(kTargetHP).I16(id).U8(flag);
    return ToBytes(w);
}

Bytes OpenLootFromClient(std::uint32_t bundle)
{
    fixtures::BinaryWriter w;
    w.U8(kOpenLoot).U32(bundle);
    return ToBytes(w);
}

Bytes NpcTalkFromClient(std::int16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kNpcTalk).I16(id);
    return ToBytes(w);
}

Bytes ObjectEventFromClient(std::uint16_t event, std::uint16_t value)
{
    fixtures::BinaryWriter w;
    w.U8(kObjectEvent).U16(event).U16(value);
    return ToBytes(w);
}

Bytes ClientTimeFromClient(std::uint8_t sub, float seconds)
{
    fixtures::BinaryWriter w;
    w.U8(kClientTime).U8(sub).F32(seconds);
    return ToBytes(w);
}

// Names only the tree, with no amount.
Bytes SkillPointFromClient(std::uint8_t tree) { return {kSkillChange, tree}; }

} // namespace testserver::play
