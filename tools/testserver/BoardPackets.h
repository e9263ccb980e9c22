#pragma once
// Payloads of the boards and the quest dialogue, written field by field from the protocol's tables: the
// party board's answers (0x4F), the trade board's answers and refusals (0x50), the quest menu (0x55) and
// the quest dialogue (0x56). A page announces its rows as written; declaredRows writes fewer rows than a
// page holds, so the page is cut short.
#include "tools/testserver/PlayPackets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testserver::boards {

// --- party board (0x4F) ---

struct PartyLine {
    std::string name; // empty: an empty line
    std::uint8_t level = 0;
    std::uint16_t classCode = 0;
};
// [0x4F][sub][result] and, unless rowsWritten is set, 23 lines, the page and the total.
Bytes PartyBoard(std::uint8_t sub, std::uint8_t result, const std::vector<PartyLine>& lines, std::int16_t page,
                 std::int16_t total, std::optional<int> rowsWritten = std::nullopt);

// --- trade board (0x50) ---

struct TradeRow {
    std::int16_t posterId = -1; // -1: an empty row
    std::string posterName, title, memo;
    std::int32_t price = 0;
    std::int16_t entryNumber = 0;
};
// An accepted answer to request sub (1..4) with its page block.
Bytes TradeBoardPage(std::uint8_t sub, std::uint8_t kind, const std::vector<TradeRow>& rows, std::int16_t page,
                     std::int16_t total, std::optional<int> rowsWritten = std::nullopt);
// An accepted answer without a page (sub 5: the trade with a poster).
Bytes TradeBoardDone(std::uint8_t sub, std::uint8_t kind);
Bytes TradeBoardRefused(std::uint8_t sub, std::uint8_t kind, std::uint8_t code);

// --- quests (0x55, 0x56) ---

Bytes QuestMenu(std::uint16_t npcId, std::uint32_t titleId, const std::array<std::int32_t, 10>& menuIds);
Bytes QuestTalk(const std::array<std::uint32_t, 10>& pageIds);

} // namespace testserver::boards
