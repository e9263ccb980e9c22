#pragma once
// Payloads of the events window (0x7C), the clan bank (0x3C 0x48) and the power-up store (0x6A), both
// ways, written field by field from the protocol's tables. Counts and lengths can be declared apart from
// what is written, for short and hostile packets.
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <string>
#include <vector>

namespace testserver::play {

// --- events (0x7C) ---
struct EventStartFields {
    std::uint8_t dayMask = 0, hour = 0, minute = 0;
};
struct EventFields {
    std::uint8_t id = 0, state = 0;
    std::int16_t joinable = 1, minLevel = 1, maxLevel = 80, duration = 30;
    std::int32_t secondsToChange = -1;
    std::string name, description, rewards;
    std::vector<EventStartFields> starts;
    std::optional<std::uint8_t> declaredStarts; // replaces the start count written
};
// [0x7C][1][u8 weekday][u8 hour][u8 minute][u8 second][u8 count] count events
Bytes EventList(std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                const std::vector<EventFields>& events, std::optional<std::uint8_t> declaredCount = std::nullopt);
// [0x7C][2][u8 id][u8 state][i32 seconds to change]
Bytes EventState(std::uint8_t id, std::uint8_t state, std::int32_t secondsToChange);
// [0x7C][3][u8 id][u8 result]
Bytes EventJoinResult(std::uint8_t id, std::uint8_t result);
// [0x7C][4][u8 shown][u8 length][title][i32 Rodav][i32 Ze Dorad][i32 target][i16 length][text][i32 seconds]
Bytes EventScores(bool shown, const std::string& title, std::int32_t rodav, std::int32_t zeDorad,
                      std::int32_t target, const std::string& text, std::int32_t secondsLeft);
// [0x7C][5][u8 shown][u8 length][title][u8 count] count x ([u8 length][text][u8 done]) [i16 length][footer]
Bytes EventQuest(bool shown, const std::string& title,
                        const std::vector<std::pair<std::string, bool>>& objectives, const std::string& footer);
// Client to server: [0x7C][1] and [0x7C][3][u8 id].
Bytes EventListRequest();
Bytes EventJoinRequest(std::uint8_t id);

// --- clan bank (0x3C 0x48) ---
struct ClanBankEntryFields {
    std::uint8_t slot = 0;
    std::uint32_t itemId = 0;
    std::int16_t durability = 0, count = 1;
};
// [0x3C][0x48][u8 action][u8 result][u8 may take][i16 n] n x ([u8 slot][u32 item][i16 durability][i16 count])
Bytes ClanBankReply(std::uint8_t action, std::uint8_t result, bool mayTake,
                    const std::vector<ClanBankEntryFields>& entries,
                    std::optional<std::int16_t> declaredCount = std::nullopt);
// Client to server: open [0x3C][0x48][1]; put [..][2][u8 bag slot][u32 item]; take [..][3][u8 bank slot][u32 item].
Bytes ClanBankOpen();
Bytes ClanBankPut(std::uint8_t bagSlot, std::uint32_t itemId);
Bytes ClanBankTake(std::uint8_t bankSlot, std::uint32_t itemId);

// --- power-up store (0x6A) ---
struct PowerUpProductFields {
    std::int16_t productId = 0;
    std::uint8_t category = 0, badge = 0;
    std::uint32_t itemId = 0;
    std::int16_t count = 1;
    std::uint32_t price = 0;
};
// [0x6A][1][u32 balance][i16 n] n x 14 bytes
Bytes PowerUpList(std::uint32_t balance, const std::vector<PowerUpProductFields>& products,
                  std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x6A][3][u8 result][u32 balance][u32 item]
Bytes PowerUpResult(std::uint8_t result, std::uint32_t balance, std::uint32_t itemId);
// [0x6A][5][u32 balance]
Bytes PowerUpBalance(std::uint32_t balance);
// Client to server: open [0x6A][1], close [0x6A][2], buy [0x6A][3][u16 product].
Bytes PowerUpOpen();
Bytes PowerUpClose();
Bytes PowerUpBuy(std::uint16_t productId);

} // namespace testserver::play
