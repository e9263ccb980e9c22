#pragma once
// Payloads of automatic looting (0x7E) and of the chaotic generator (0x5B subs 4 to 6), both ways, written
// field by field from the protocol's tables. Counts can be declared apart from what is written, for short
// and hostile packets.
#include "tools/testserver/PlayPackets.h"

#include <optional>
#include <vector>

namespace testserver::play {

// --- automatic loot (0x7E) ---
struct AutoLootRecord {
    std::int32_t itemId = 0;
    std::int16_t count = 1;
};
// [0x7E][2][i32 bundle][u8 n] n x ([i32 item][i16 count])
Bytes AutoLootBundle(std::int32_t bundleId, const std::vector<AutoLootRecord>& records,
                     std::optional<std::uint8_t> declaredCount = std::nullopt);
// Client to server: the switch [0x7E][1][u8 on] and a pick [0x7E][3][i32 bundle][i32 item].
Bytes AutoLootState(bool on);
Bytes AutoLootPick(std::int32_t bundleId, std::int32_t itemId);

// --- chaotic generator (0x5B subs 4 to 6) ---
struct GeneratorResultFields {
    std::uint32_t itemId = 0;
    std::int16_t chance = 0; // hundredths of a percent
    std::int32_t sellPrice = 0;
};
struct GeneratorGotFields {
    std::uint32_t itemId = 0;
    std::uint8_t where = 0; // 0 inventory, 1 warehouse, 2 sold
};
// [0x5B][4][i16 NPC][i16 n] n x [u32 accepted item]; withCount false ends the packet after the NPC id.
Bytes GeneratorOpen(std::int16_t npcId, const std::vector<std::uint32_t>& accepted, bool withCount = true,
                    std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x5B][6][u32 source][i16 n] n x ([u32 item][i16 chance][i32 sell price])
Bytes GeneratorResults(std::uint32_t sourceId, const std::vector<GeneratorResultFields>& results,
                       std::optional<std::int16_t> declaredCount = std::nullopt);
// [0x5B][5][u8 result][u32 source][i16 broken][i32 coins][i16 n] n x ([u32 item][u8 where])
Bytes GeneratorBreakResult(std::uint8_t result, std::uint32_t sourceId, std::int16_t broken, std::int32_t coins,
                           const std::vector<GeneratorGotFields>& got,
                           std::optional<std::int16_t> declaredCount = std::nullopt);
// Client to server: the results query [0x5B][6][u32 source] and the break
// [0x5B][5][u16 NPC][u32 source][u16 count][u8 destination][u16 n] n x [u32 sold item].
Bytes GeneratorResultsQuery(std::uint32_t sourceId);
Bytes GeneratorBreak(std::uint16_t npcId, std::uint32_t sourceId, std::uint16_t count, std::uint8_t destination,
                     const std::vector<std::uint32_t>& soldMarks);

} // namespace testserver::play
