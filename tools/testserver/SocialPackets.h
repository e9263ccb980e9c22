#pragma once
// Payloads of the friends page, the rankings and the drop finder, both ways, written field by field from
// the protocol's tables: the friend status (0x49), the rankings of the clan family (0x3C 0x47) and the drop
// finder (0x7D). Counts can be declared apart from the entries written, for short and hostile packets.
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testserver::play {

// --- friend status (0x49) ---
struct FriendStatusFields {
    std::string name;
    std::int16_t id = -1;
    std::uint8_t flags = 0; // bit 0 online, bit 1 in a party
    std::optional<std::int16_t> declaredLength; // replaces the name length written
};
// [0x49][i16 count] count x {i16 length, name, i16 id, u8 flags}
Bytes FriendStatus(const std::vector<FriendStatusFields>& friends, std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x49][u16 count] count x {u16 length, name} (client to server)
Bytes FriendStatusRequest(const std::vector<std::string>& names);
// The names of a request; empty for another packet.
std::vector<std::string> FriendStatusRequestNames(const Bytes& payload);

// --- rankings (0x3C 0x47) ---
struct RankingRowFields {
    std::uint8_t rank = 0;
    std::string name, secondName; // player and clan name, or clan and leader name
    std::int16_t clanId = 0, symbolVersion = 0;
    std::uint8_t grade = 0, level = 0;
    std::int16_t classCode = 0, members = 0;
    std::int32_t points = 0;
};
// [0x3C][0x47][u8 kind + 1][u8 nation][i32 age][u8 n] n rows [u8 own rank][i32 own value]; rows of wire kinds
// 1 and 2 carry level and class, rows of kind 3 the member count.
Bytes Rankings(std::uint8_t wireKind, std::uint8_t nation, std::int32_t ageSeconds,
               const std::vector<RankingRowFields>& rows, std::uint8_t ownRank, std::int32_t ownValue,
               std::optional<std::uint8_t> declaredCount = std::nullopt);
// [0x3C][0x47][u8 kind + 1][u8 nation] (client to server)
Bytes RankingsRequest(std::uint8_t wireKind, std::uint8_t nation);

// --- drop finder (0x7D) ---
struct DropMonsterFields {
    std::uint8_t kind = 0;
    std::int16_t id = 0, level = 0;
    std::string name;
};
struct DropItemFields {
    std::uint8_t placeholder = 0;
    std::int32_t itemId = 0;
    std::string name;
    std::uint32_t rate = 0, originalRate = 0;
};
struct DropSourceFields {
    DropMonsterFields monster;
    std::uint32_t rate = 0, originalRate = 0;
};
// [0x7D][1][i16 count] count x {u8 kind, i16 id, i16 level, u8 length, name}
Bytes DropMonsterSearch(const std::vector<DropMonsterFields>& monsters, std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x7D][2][i16 count] count x {u32 item, u8 length, name}
Bytes DropItemSearch(const std::vector<std::pair<std::uint32_t, std::string>>& items,
                     std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x7D][3][u8 found] and, when found: {u8 kind, i16 id, i16 level, u8 length, name, i32 money min, i32 money
// max, i16 count} count x {u8 placeholder, i32 item, u8 length, name, u32 rate, u32 original rate}
Bytes DropMonsterDrops(const std::optional<DropMonsterFields>& monster, std::int32_t moneyMin = 0,
                       std::int32_t moneyMax = 0, const std::vector<DropItemFields>& drops = {},
                       std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x7D][5][u32 item][u8 length][name][i16 count] count x {u8 kind, i16 id, i16 level, u8 length, name, u32
// rate, u32 original rate}
Bytes DropItemSources(std::uint32_t itemId, std::string_view name, const std::vector<DropSourceFields>& sources,
                      std::optional<std::int16_t> declaredCount = std::nullopt);
// Client to server: [0x7D][1 or 2][u8 n][name], [0x7D][3][u8 kind][u16 id], [0x7D][4][u16 target],
// [0x7D][5][u32 item].
Bytes DropSearchRequest(std::uint8_t sub, std::string_view name);
Bytes DropMonsterDropsRequest(std::uint8_t kind, std::uint16_t id);
Bytes DropTargetRequest(std::uint16_t target);
Bytes DropItemSourcesRequest(std::uint32_t itemId);

} // namespace testserver::play
