#pragma once
// Clan payloads both ways, written field by field from the protocol's tables: the clan family (0x3C) with
// the sub-opcodes the main game procedure handles and the member list of the clan page, and the clan list
// (0x3E).
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testserver::play {

enum ClanSub : std::uint8_t {
    kClanCreate = 0x01,
    kClanJoin = 0x02,
    kClanWithdraw = 0x03,
    kClanRemove = 0x04,
    kClanDisband = 0x05,
    kClanAppoint = 0x0A,
    kClanGradeList = 0x0C,
    kClanMemberList = 0x0D,
    kClanDutyChange = 0x10,
    kClanInvitation = 0x11,
    kClanMantleOpen = 0x1B,
    kClanCloak = 0x24,
    kClanMantleResult = 0x41,
    kClanRankingPlaces = 0x46,
    kClanKing = 0x49,
};

// --- server to client, 0x3C ---
// [0x3C][sub][u8 result]: a bare result (also every refusal of create, join, withdraw, remove, disband,
// appoint, member list, duty change and invitation).
Bytes ClanResult(std::uint8_t sub, std::uint8_t result);
// [0x3C][0x01][1][i16 user][i16 clan][u16 length][name][u8 grade][u8 rank][u32 gold]
Bytes ClanCreated(std::int16_t user, std::int16_t clan, std::string_view name, std::uint8_t grade, std::uint8_t rank,
                  std::uint32_t gold);
// [0x3C][sub 0x02 or 0x04][1][i16 user][i16 clan][u8 duty][u16 length][name][u8 grade][u8 rank]
Bytes ClanJoined(std::uint8_t sub, std::int16_t user, std::int16_t clan, std::uint8_t duty, std::string_view name,
                 std::uint8_t grade, std::uint8_t rank);
// [0x3C][0x03][1][i16 user][i16 clan][u8 duty]
Bytes ClanWithdrawn(std::int16_t user, std::int16_t clan, std::uint8_t duty);
// [0x3C][0x0A][1][i16 clan][u8 duty]
Bytes ClanAppointed(std::int16_t clan, std::uint8_t duty);
struct ClanGrade {
    std::int16_t clan = 0;
    std::uint8_t grade = 0, rank = 0;
};
// [0x3C][0x0C][i16 count] count x {i16 clan, u8 grade, u8 rank}; declaredCount replaces the count written.
Bytes ClanGradeList(const std::vector<ClanGrade>& grades, std::optional<std::int16_t> declaredCount = std::nullopt);
struct ClanMemberFields {
    std::string name;
    std::uint8_t duty = 0, level = 1;
    std::uint16_t classCode = 101;
    std::uint8_t online = 1;
};
// [0x3C][0x0D][1][u16 0][i16 first count][i16 second count][i16 n] n x {u16 length, name, u8 duty, u8 level,
// u16 class, u8 online}
Bytes ClanMemberList(std::int16_t firstCount, std::int16_t secondCount, const std::vector<ClanMemberFields>& members);
// [0x3C][0x10][1][i16 user][i16 clan][u8 duty]
Bytes ClanDutyChange(std::int16_t user, std::int16_t clan, std::uint8_t duty);
// [0x3C][0x11][1][i16 inviter][i16 clan][u16 length][name]
Bytes ClanInvitation(std::int16_t inviter, std::int16_t clan, std::string_view name);
// [0x3C][0x1B][u16 0]
Bytes ClanMantleOpen();
// [0x3C][0x24][i16 clan][u8 kind][i16 cloak]
Bytes ClanCloak(std::int16_t clan, std::uint8_t kind, std::int16_t cloak);
// [0x3C][0x41][u8 code][i16 cloak][u32 gold]
Bytes ClanMantleResult(std::uint8_t code, std::int16_t cloak, std::uint32_t gold);
struct RankingPlaces {
    std::int16_t id = 0;
    std::uint8_t first = 0, second = 0;
};
// [0x3C][0x46][i16 count] count x {i16 id, u8 first, u8 second}; declaredCount replaces the count written.
Bytes ClanRankingPlaces(const std::vector<RankingPlaces>& places,
                        std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x3C][0x49][i16 id][u8 flag]
Bytes ClanKing(std::int16_t id, std::uint8_t flag);

// --- server to client, 0x3E ---
// [0x3E][1][i16 count] count x {i16 clan, u16 length, name}; declaredCount replaces the count written.
Bytes ClanListAll(const std::vector<std::pair<std::int16_t, std::string>>& clans,
                  std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x3E][2][i16 clan][u16 length][name]
Bytes ClanListAdd(std::int16_t clan, std::string_view name);
// [0x3E][3][i16 clan]
Bytes ClanListDelete(std::int16_t clan);

// --- client to server, 0x3C ---
// [0x3C][0x11][u8 answer][i16 inviter][i16 clan]
Bytes ClanJoinReplyFromClient(std::uint8_t answer, std::int16_t inviter, std::int16_t clan);
// [0x3C][sub][u16 length][name]: remove (0x04), appoint (0x0A), and the create of the name entry (0x01).
Bytes ClanNameFromClient(std::uint8_t sub, std::string_view name);
// [0x3C][0x02][i16 target]
Bytes ClanAdmitFromClient(std::int16_t target);
// [0x3C][sub]: withdraw (0x03), disband (0x05), member list (0x0D).
Bytes ClanBareFromClient(std::uint8_t sub);

} // namespace testserver::play
