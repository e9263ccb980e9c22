/*
 * Builds the server's short answers about skill points and zone objects, each complete after one
 * call.
 */
#include "tools/testserver/EventPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kSkillChange = 0x32, kObjectEvent = 0x33;
}

Bytes SkillChange(std::uint8_t index, std::uint8_t points) { return {kSkillChange, index, points}; }
Bytes ObjectEventNotice(std::uint8_t kind, std::uint8_t result) { return {kObjectEvent, kind, result}; }

Bytes ObjectEvent(std::uint8_t kind, std::uint8_t result, std::int16_t npc, std::uint8_t state)
{
    fixtures::BinaryWriter w;
    // The first three bytes match ObjectEventNotice; the NPC id and state extend them to 6 bytes.
    w.U8(kObjectEvent).U8(kind).U8(result).I16(npc).U8(state);
    return Bytes(w.Data().begin(), w.Data().end());
}

} // namespace testserver::play
