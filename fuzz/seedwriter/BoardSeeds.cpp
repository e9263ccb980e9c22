// Seeds of the boards' and the quest dialogue's answers for the procedure target (play chosen by the first
// byte): full pages, pages cut short, refusals, and quest menus and dialogues.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/BoardPackets.h"

#include <string>
#include <vector>

namespace boards = testserver::boards;
using testserver::Bytes;

void WriteBoardSeeds(const SeedFolder& out)
{
    constexpr std::uint8_t kPlayProcedure = 4; // the procedure target's choice of play
    const std::vector<boards::PartyLine> lines = {{"Ana", 12, 101}, {"", 0, 0}, {"Bo", 40, 205}};
    const std::vector<boards::TradeRow> rows = {{5, "Ana", "Sword", "sharp", 1200, 40}, {-1, "", "", "", 0, 0},
                                                {7, "Bo", "Bow", "long", 50, 42}};
    const std::vector<Bytes> singles = {
        boards::PartyBoard(3, 1, lines, 0, 47),
        boards::PartyBoard(1, 1, lines, 0, 3, 2),
        boards::PartyBoard(2, 0, {}, 0, 0, 0),
        boards::TradeBoardPage(4, 1, rows, 0, 46),
        boards::TradeBoardPage(3, 2, rows, 1, 47, 2),
        boards::TradeBoardDone(5, 2),
        boards::TradeBoardRefused(1, 2, 3),
        boards::QuestMenu(10030, 100, {5, -1, 7, -1, -1, -1, -1, -1, -1, 9}),
        boards::QuestTalk({101, 102, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    int n = 0;
    for (const Bytes& p : singles) {
        std::string seed(1, char(kPlayProcedure));
        seed.append(p.begin(), p.end());
        out.Write("fuzz_procedure_packets", "board_" + std::to_string(n++), seed);
    }
}
