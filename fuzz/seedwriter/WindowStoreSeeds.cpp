// Seeds of the events window's, the clan bank's and the power-up store's packets for the procedure target
// (fuzz_procedure_packets, play chosen by the first byte), from the test server's builders, with counts
// and lengths that run past the packet's end among them.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/WindowStorePackets.h"

#include <string>
#include <vector>

using namespace testserver::play;
using testserver::Bytes;

void WriteWindowStoreSeeds(const SeedFolder& out)
{
    constexpr std::uint8_t kPlayProcedure = 4;
    EventFields open;
    open.id = 4;
    open.state = 2;
    open.secondsToChange = 600;
    open.name = "Border";
    open.description = "Hold the keep";
    open.rewards = "Gold";
    open.starts = {{0x7F, 23, 0}, {0x41, 1, 30}};
    EventFields lying = open;
    lying.id = 1;
    lying.declaredStarts = 250;
    Bytes cutList = EventList(6, 23, 59, 30, {open, open});
    cutList.resize(cutList.size() - 7);
    Bytes cutBank = ClanBankReply(3, 1, true, {{1, 110000, 5, 2}, {2, 120000, 5, 1}}, 900);
    cutBank.resize(cutBank.size() - 3);
    const std::vector<Bytes> singles = {
        EventList(6, 23, 59, 30, {open}), EventList(1, 2, 3, 4, {lying}, 40), cutList, EventState(4, 0, -1),
        EventState(9, 2, 30), EventJoinResult(4, 6), EventJoinResult(4, 10),
        EventScores(true, "War", 10, 20, 30, "a | b |c", 90), EventScores(true, "War", 10, 20, 0, "", -5),
        EventQuest(true, "Wolves", {{"Kill", true}, {"Return", false}}, "Almost"), EventQuest(false, "", {}, ""),
        ClanBankReply(1, 1, true, {{0, 110000, 5, 3}, {96, 110000, 5, 1}, {255, 1, 1, 1}}), ClanBankReply(1, 2, false, {}),
        cutBank, PowerUpList(5000, {{1, 1, 1, 110000, 3, 100}, {2, 9, 2, 555000000, 1, 4294967295u}}),
        PowerUpList(7, {}, 3000), PowerUpResult(1, 4294967295u, 110000), PowerUpResult(7, 0, 0), PowerUpBalance(1234567),
    };
    int n = 0;
    for (const Bytes& p : singles) {
        std::string seed(1, char(kPlayProcedure));
        seed.append(p.begin(), p.end());
        out.Write("fuzz_procedure_packets", "windows_" + std::to_string(n++), seed);
    }
}
