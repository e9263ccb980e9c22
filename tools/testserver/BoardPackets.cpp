/*
 * Builds the byte payloads of two paged boards and of the quest menu and dialogue for the test
 * server. Each function stands alone: it writes the opcode first, appends the fields in wire order
 * and returns the finished bytes. Short answers of fixed size are returned as plain byte lists
 * instead of going through a writer. Nothing is kept between calls.
 */
#include "tools/testserver/BoardPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::boards {

namespace {

constexpr std::uint8_t kPartyBoard = 0x4F, kTradeBoard = 0x50, kQuestMenu = 0x55, kQuestTalk = 0x56;
constexpr int kRows = 23;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

fixtures::BinaryWriter& Text(fixtures::BinaryWriter& w, const std::string& text)
{
    return w.U16(std::uint16_t(text.size())).Bytes(text);
}

} // namespace

Bytes PartyBoard(std::uint8_t sub, std::uint8_t result, const std::vector<PartyLine>& lines, std::int16_t page,
                 std::int16_t total, std::optional<int> rowsWritten)
{
    fixtures::BinaryWriter w;
    w.U8(kPartyBoard).U8(sub).U8(result);
    const int rows = rowsWritten.value_or(kRows);
    // Rows past the end of lines come from a default PartyLine, so the page still has 23 rows:
    // with two lines given, rows 2 to 22 take 5 bytes each, a zero name length, level 0 and class
    // 0. Lines beyond the row count are dropped.
    for (int row = 0; row < rows; ++row) {
        const PartyLine line = row < int(lines.size()) ? lines[std::size_t(row)] : PartyLine{};
        Text(w, line.name).U8(line.level).U16(line.classCode);
    }
    // Setting rowsWritten to any value, even 23, leaves out the page and total, so the packet ends
    // at its last row.
    if (!rowsWritten)
        w.I16(page).I16(total);
    return ToBytes(w);
}

Bytes TradeBoardPage(std::uint8_t sub, std::uint8_t kind, const std::vector<TradeRow>& rows, std::int16_t page,
                     std::int16_t total, std::optional<int> rowsWritten)
{
    fixtures::BinaryWriter w;
    w.U8(kTradeBoard).U8(sub).U8(kind).U8(1);
    const int count = rowsWritten.value_or(kRows);
    for (int r = 0; r < count; ++r) {
        // The padding row takes posterId -1 from TradeRow's default, the mark of an empty row.
        const TradeRow row = r < int(rows.size()) ? rows[std::size_t(r)] : TradeRow{};
        w.I16(row.posterId);
        Text(w, row.posterName);
        Text(w, row.title);
        Text(w, row.memo);
        w.I32(row.price).I16(row.entryNumber);
    }
    if (!rowsWritten)
        w.I16(page).I16(total);
    return ToBytes(w);
}

Bytes TradeBoardDone(std::uint8_t sub, std::uint8_t kind) { return {kTradeBoard, sub, kind, 1}; }

// The fourth byte is 0 here, where both accepted answers write 1, and the code follows it.
Bytes TradeBoardRefused(std::uint8_t sub, std::uint8_t kind, std::uint8_t code) { return {kTradeBoard, sub, kind, 0, code}; }

Bytes QuestMenu(std::uint16_t npcId, std::uint32_t titleId, const std::array<std::int32_t, 10>& menuIds)
{
    fixtures::BinaryWriter w;
    w.U8(kQuestMenu).U16(npcId).U32(titleId);
    for (std::int32_t id : menuIds)
        w.I32(id);
    return ToBytes(w);
}

Bytes QuestTalk(const std::array<std::uint32_t, 10>& pageIds)
{
    fixtures::BinaryWriter w;
    w.U8(kQuestTalk).U32(0).U32(0);
    for (std::uint32_t id : pageIds)
        w.U32(id);
    return ToBytes(w);
}

} // namespace testserver::boards
