// Seeds of the automatic loot notices (0x7E) and the chaotic generator's replies (0x5B subs 4 to 6) for the
// procedure target (fuzz_procedure_packets, play chosen by the first byte), from the test server's
// builders, with counts that run past the packet's end among them.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/GeneratorPackets.h"

#include <string>
#include <vector>

using namespace testserver::play;
using testserver::Bytes;

void WriteGeneratorSeeds(const SeedFolder& out)
{
    constexpr std::uint8_t kPlayProcedure = 4;
    Bytes cutBundle = AutoLootBundle(5, {{900000000, 10}, {110000, 1}});
    cutBundle.resize(cutBundle.size() - 2);
    Bytes cutBreak = GeneratorBreakResult(1, 110000, 2, 50, {{120000, 0}, {130000, 2}});
    cutBreak.resize(cutBreak.size() - 3);
    const std::vector<Bytes> singles = {
        AutoLootBundle(5, {{900000000, 10}, {110000, 1}, {0, 0}, {120000, 1}, {130000, 1}, {140000, 1}, {150000, 1},
                           {160000, 1}}),
        AutoLootBundle(-1, {}, 255),
        cutBundle,
        AutoLootState(true),
        GeneratorOpen(10104, {110000, 120000}),
        GeneratorOpen(10104, {}, false),
        GeneratorOpen(-1, {110000}, true, 32767),
        GeneratorResults(110000, {{120000, 9000, 50}, {130000, -5, -7}}),
        GeneratorResults(110000, {{120000, 10, 1}}, -3),
        GeneratorResults(0, {}, 32767),
        GeneratorBreakResult(1, 110000, 1, 1234567, {{120000, 2}}),
        GeneratorBreakResult(4, 110000, 12, -1, {{120000, 0}, {130000, 1}, {140000, 9}}),
        GeneratorBreakResult(2, 0, -1, 0, {}, 32767),
        cutBreak,
    };
    int n = 0;
    for (const Bytes& p : singles) {
        std::string seed(1, char(kPlayProcedure));
        seed.append(p.begin(), p.end());
        out.Write("fuzz_procedure_packets", "generator_" + std::to_string(n++), seed);
    }
}
