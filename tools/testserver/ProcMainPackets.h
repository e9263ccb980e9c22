#pragma once
// Payloads of the procedure of play, server to client, written field by field from the protocol's tables:
// game start, time, weather, own HP, MP, experience and realm points, warp, zone change, private-chat
// partner, count, zone abilities, quest start, debug text, bundles, and the selection and version answers
// that follow a server change. Variants with a length or count that lies make the hostile packets.
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <string>
#include <vector>

namespace testserver::play {

Bytes GameStart();
Bytes Time(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour, std::int16_t minute);
// Without an amount the packet ends after the kind.
Bytes Weather(std::uint8_t kind, std::optional<std::int16_t> amount);
Bytes MyInfoHP(std::int16_t maximum, std::int16_t hp);
Bytes MyInfoMP(std::int16_t maximum, std::int16_t mp);
Bytes MyInfoExp(std::uint32_t experience);
// Positions on the wire are x 10.
Bytes Warp(std::uint16_t x10, std::uint16_t z10);
Bytes ZoneChangeAsk(std::uint8_t sub);
// Sub 3: into zone (zone byte x 10) at the position.
Bytes ZoneChange(std::uint8_t zoneByte, std::uint16_t x10, std::uint16_t z10, std::int16_t y10,
                 std::uint8_t loadingKind = 1);
Bytes RealmPoint(std::uint32_t points, std::uint32_t monthly);
Bytes RealmPointSub(std::uint8_t sub, std::uint32_t value);
// lengthOverride replaces the name's length (negative, or longer than what follows).
Bytes ChatSelectTarget(const std::string& name, std::optional<std::int16_t> lengthOverride = std::nullopt);
Bytes CountQuery(std::int16_t count);
Bytes ZoneAbility(std::uint8_t tradeOtherNation, std::uint8_t attackRule, std::uint8_t chatOtherNation,
                  std::uint16_t value);
Bytes QuestStart(std::uint16_t quest, std::uint8_t result);
Bytes DebugText(const std::string& text, std::optional<std::int16_t> lengthOverride = std::nullopt);
// [0x44][u16 end][u16 length][packet]...; end counts from the opcode byte (the whole payload's size
// unless overridden).
Bytes Bundle(const std::vector<Bytes>& packets, std::optional<std::uint16_t> endOverride = std::nullopt);
// A bundle whose one sub-packet announces more bytes than the bundle holds.
Bytes OverrunningBundle(const Bytes& packet, std::uint16_t announced);
// A bundle nested depth times around packet.
Bytes NestedBundle(const Bytes& packet, int depth);
// The answer to a character selection: [0x04][result] and, when accepted, the zone byte and position.
Bytes CharacterSelectReply(std::uint8_t result, std::uint8_t zoneByte, std::uint16_t x10, std::uint16_t z10,
                           std::int16_t y10, std::uint8_t loadingKind = 1);
// The version answer without a key (the cipher stays off).
Bytes VersionReply(std::uint16_t version);

// The malformed packets of play a hostile server sends (the test server's hostile mode sends them after
// the game start): bundles nested too deep or running past their end, lengths and counts that lie,
// region lists and records cut short, moves of characters nobody knows. (A zone the data lacks is no
// longer among them: it is an order the client follows by leaving play.)
std::vector<Bytes> HostilePlayPackets();

} // namespace testserver::play
