#pragma once
// Party payloads (0x2F) both ways, written field by field from the protocol's tables.
#include "tools/testserver/PlayPackets.h"

#include <string>
#include <string_view>

namespace testserver::play {

struct PartyMemberFields {
    std::int16_t id = 0;
    std::string name;
    std::int16_t hpMax = 0, hp = 0;
    std::uint8_t level = 1;
    std::uint16_t classCode = 101;
    std::int16_t mpMax = 0, mp = 0;
};

// --- server to client ---
// [0x2F][0x02][i16 id][u16 length][name]
Bytes PartyInvitation(std::int16_t inviter, std::string_view name);
// [0x2F][0x03][i16 id][u8 0][u16 length][name][i16 HP max][i16 HP][u8 level][u16 class][i16 MP max][i16 MP][u8 0]
Bytes PartyMemberJoined(const PartyMemberFields& m);
// [0x2F][0x03][i16 code]: the invitation failed (code below 0).
Bytes PartyInvitationFailed(std::int16_t code);
// [0x2F][0x04][i16 id]
Bytes PartyMemberLeft(std::int16_t id);
// [0x2F][0x05]
Bytes PartyDisbanded();
// [0x2F][0x06][i16 id][i16 HP max][i16 HP][i16 MP max][i16 MP]
Bytes PartyHPMP(std::int16_t id, std::int16_t hpMax, std::int16_t hp, std::int16_t mpMax, std::int16_t mp);
// [0x2F][0x07][i16 id][u8 level]
Bytes PartyLevel(std::int16_t id, std::uint8_t level);
// [0x2F][0x08][i16 id][u16 class]
Bytes PartyClass(std::int16_t id, std::uint16_t classCode);
// [0x2F][0x09][i16 id][u8 kind][u8 value]
Bytes PartyStatus(std::int16_t id, std::uint8_t kind, std::uint8_t value);

// --- client to server ---
// [0x2F][sub 0x01 or 0x03][u16 length][name]
Bytes PartyInviteFromClient(std::uint8_t sub, std::string_view name);
// [0x2F][0x02][u8 answer]
Bytes PartyAnswerFromClient(std::uint8_t accept);
// [0x2F][0x04][i16 id]: a member leaves or the leader removes one.
Bytes PartyRemoveFromClient(std::int16_t id);
// [0x2F][0x05]
Bytes PartyDisbandFromClient();

} // namespace testserver::play
