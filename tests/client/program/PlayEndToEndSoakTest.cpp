// Play end to end, memory over long play: rounds of what half an hour of play holds (zone changes, windows
// opened and closed, fights, loot, deaths, a return to the character list), packed as tight as the program
// takes them, with the program's resident memory read after each round. After the first rounds it stays
// within 5 % of the most it reached in them: what grows in them levels off (the graphics driver's buffers and
// compiled shader variants, the freed memory the C library keeps for reuse). It rises in steps for about ten
// rounds (the tenth is the first with both a fall and a return to the list), so a longer run counts its first
// quarter as those.
// WF_SOAK_ROUNDS sets the number of rounds (the test command runs 6; 40 are about half an hour of play and
// take twelve minutes).
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/testserver/PlayLoot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace playe2e;

namespace {

using testserver::PlayLoot;
using testserver::PlayZone;
constexpr std::uint8_t kTakeLoot = 0x26;
constexpr int kWarmUpRounds = 4, kTestCommandRounds = 6;

// The resident memory of a process in kB (0 when it cannot be read), all of it and its anonymous and file parts.
struct Resident {
    long all = 0, anon = 0, file = 0;
};
Resident ResidentKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Resident r;
    std::string line;
    const auto kb = [&](const char* field, long& out) {
        if (line.rfind(field, 0) == 0)
            out = std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    };
    while (std::getline(status, line)) {
        kb("VmRSS:", r.all);
        kb("RssAnon:", r.anon);
        kb("RssFile:", r.file);
    }
    return r;
}

int Rounds()
{
    const char* set = std::getenv("WF_SOAK_ROUNDS");
    const int n = set ? std::atoi(set) : kTestCommandRounds;
    return n > kWarmUpRounds ? n : kWarmUpRounds + 1;
}

} // namespace

TEST_F(PlayEndToEnd, SoakRoundsOfPlayKeepTheProgramsMemoryLevel)
{
    driver.Server().Edit([](testserver::Script& s) { s.populatedZone = true; });
    ASSERT_TRUE(driver.CappedAt(30));
    EnterPlay();
    ASSERT_TRUE(driver.WaitForPacket(kNpcRecords)) << driver.Log();
    HandledAllSent();
    testserver::Script script;
    driver.Server().Edit([&](testserver::Script& s) { script = s; });
    std::size_t entries = 1;

    // Through a gate by the chat's /goto, until the program has loaded the zone on the other side.
    const auto throughGate = [&](float x, float z, const std::string& change) {
        const std::size_t before = Count(change);
        ASSERT_TRUE(WaitFor([&] {
            Say(fmt::format("/goto {} {}", x, z));
            return WaitFor([&] { return Count(change) > before; }, 15000);
        }, 30000)) << driver.Log();
        HandledAllSent();
    };
    // The foes the server fells, a bundle opened where the pointer stands, its gold and potions taken (they need no
    // new bag slot).
    const auto fightAndLoot = [&] {
        std::vector<std::int16_t> foes;
        driver.Server().InZone([&](const PlayZone& zone) {
            for (const auto& [id, npc] : zone.Npcs())
                if (IsFoe(id) && id != PlayZone::kWolf && npc.alive)
                    foes.push_back(id);
        });
        for (std::size_t i = 0; i < foes.size() && i < 2; ++i)
            for (int blow = 0; blow < 4; ++blow)
                ASSERT_TRUE(driver.Server().StrikeInZone(foes[i]));
        HandledAllSent();
        if (foes.empty())
            return;
        std::uint32_t bundle = 0;
        driver.Server().InZone([&](const PlayZone& zone) { bundle = zone.Loot().LastBundle(); });
        const std::vector<Bytes> open = driver.Server().ZoneAnswer(testserver::play::OpenLootFromClient(bundle));
        if (open.empty())
            return;
        // The window opens 150 pixels above the pointer, right of the middle, where the help window that an
        // entry may show leaves it free.
        const int px = 760, py = 470;
        MouseTo(px, py);
        Send(open.front());
        HandledAllSent();
        for (const int slot : {0, 2}) {
            const std::size_t takes = driver.PacketsOf(kTakeLoot).size();
            FrameClick(px + 8 + slot * 36 + 16, py - 150 + 40 + 16);
            ASSERT_TRUE(driver.WaitForPacket(kTakeLoot, takes + 1, 10000)) << driver.Log();
        }
        HandledAllSent();
    };
    // A fall, and the death dialog's way back to town.
    const auto fallAndRevive = [&] {
        const std::size_t revivals = driver.PacketsOf(kRevival).size(), regenerations = Count("Receive Regeneration");
        ASSERT_TRUE(driver.Server().FellOwnInZone(PlayZone::kWolf));
        namespace layout = demo::npc_layout;
        const int deadLeft = layout::CentredLeft(layout::kDeadW), deadTop = layout::CentredTop(196) + 196 + 10;
        ASSERT_TRUE(WaitFor([&] {
            FrameClick(deadLeft + layout::kDeadTown.MidX(), deadTop + layout::kDeadTown.MidY());
            return driver.WaitForPacket(kRevival, revivals + 1, 1000);
        }, 60000)) << driver.Log();
        ASSERT_TRUE(WaitFor([&] { return Count("Receive Regeneration") > regenerations; }, 20000)) << driver.Log();
        HandledAllSent();
    };
    // Back to the character list by the exit menu, and into play again.
    const auto leaveAndEnter = [&] {
        const std::size_t lists = driver.PacketsOf(kCharacterList).size(), selects = driver.PacketsOf(kSelect).size(),
                          records = driver.PacketsOf(kNpcRecords).size();
        ASSERT_NO_FATAL_FAILURE(BackToCharacterList(lists + 1));
        ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, selects + 1, 500); }, 30000))
            << driver.Log();
        ASSERT_TRUE(WaitForGameStart(++entries)) << driver.Log();
        ASSERT_TRUE(driver.WaitForPacket(kNpcRecords, records + 1, 20000)) << driver.Log();
        HandledAllSent();
        // Every entry of a run shows the help again (its record is written at the program's end).
        PutHelpAway();
    };

    std::vector<long> resident;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SayNothing(fmt::format("round {}", round));
        for (const char* window : {"i", "u", "k", "h", "m"}) {
            HumanKey(window);
            NextFrame();
            HumanKey(window);
        }
        ASSERT_NO_FATAL_FAILURE(fightAndLoot());
        ASSERT_NO_FATAL_FAILURE(throughGate(demo::OutdoorStartX + demo::DemoGateDX, demo::OutdoorStartZ + demo::DemoGateDZ,
                                            "Zone Change (210 -> 510)"));
        ASSERT_NO_FATAL_FAILURE(throughGate(demo::IndoorGateX, demo::IndoorGateZ, "Zone Change (510 -> 210)"));
        // The first rounds hold two falls and a return to the list.
        if (round % 3 == 0) {
            ASSERT_NO_FATAL_FAILURE(fallAndRevive());
        }
        if (round % 4 == 1) {
            ASSERT_NO_FATAL_FAILURE(leaveAndEnter());
        }
        const Resident now = ResidentKb(driver.Pid());
        resident.push_back(now.all);
        std::fprintf(stderr, "soak round %d: %ld kB resident (%ld anonymous, %ld of files)\n", round + 1, now.all, now.anon,
                     now.file);
        ASSERT_GT(resident.back(), 0);
    }
    // After the first rounds the memory stays level.
    const std::size_t warmUp = std::size_t(std::max(kWarmUpRounds, rounds / 4));
    const long base = *std::max_element(resident.begin(), resident.begin() + std::ptrdiff_t(warmUp));
    for (std::size_t i = warmUp; i < resident.size(); ++i)
        EXPECT_LE(resident[i], base + base / 20) << "round " << i + 1 << " grew from " << base << " kB";
    QuitAtOnce();
}
