/*
 * Produces the payloads of automatic looting and of the generator's item exchange, for server and
 * client alike. The byte after the opcode selects the operation, and in the generator family the
 * subs 5 and 6 serve both as request and as answer, told apart by direction and layout. Lists are
 * written as a count followed by fixed-size records. The server's list builders accept a declared
 * count that replaces the real one without changing the records written.
 */
#include "tools/testserver/GeneratorPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kAutoLoot = 0x7E, kGenerator = 0x5B;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }
} // namespace

Bytes AutoLootBundle(std::int32_t bundleId, const std::vector<AutoLootRecord>& records,
                     std::optional<std::uint8_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // The count is a single byte, so without a declared count it matches the list only up to 255
    // records.
    w.U8(kAutoLoot).U8(2).I32(bundleId).U8(declaredCount.value_or(static_cast<std::uint8_t>(records.size())));
    for (const AutoLootRecord& r : records)
        w.I32(r.itemId).I16(r.count);
    return ToBytes(w);
}

// The cast is needed because a braced byte list does not accept a non-constant int.
Bytes AutoLootState(bool on) { return {kAutoLoot, 1, static_cast<std::uint8_t>(on ? 1 : 0)}; }

Bytes AutoLootPick(std::int32_t bundleId, std::int32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kAutoLoot).U8(3).I32(bundleId).I32(itemId);
    return ToBytes(w);
}

Bytes GeneratorOpen(std::int16_t npcId, const std::vector<std::uint32_t>& accepted, bool withCount,
                    std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kGenerator).U8(4).I16(npcId);
    // Without the count the packet ends after 4 bytes, and both accepted and declaredCount are
    // ignored.
    if (!withCount)
        return ToBytes(w);
    w.I16(declaredCount.value_or(static_cast<std::int16_t>(accepted.size())));
    for (std::uint32_t id : accepted)
        w.U32(id);
    return ToBytes(w);
}

Bytes GeneratorResults(std::uint32_t sourceId, const std::vector<GeneratorResultFields>& results,
                       std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // Repeats the source id that GeneratorResultsQuery sends under the same sub, then adds the
    // list, 10 bytes for each result.
    w.U8(kGenerator).U8(6).U32(sourceId).I16(declaredCount.value_or(static_cast<std::int16_t>(results.size())));
    for (const GeneratorResultFields& r : results)
        w.U32(r.itemId).I16(r.chance).I32(r.sellPrice);
    return ToBytes(w);
}

Bytes GeneratorBreakResult(std::uint8_t result, std::uint32_t sourceId, std::int16_t broken, std::int32_t coins,
                           const std::vector<GeneratorGotFields>& got, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // Broken, coins and the list are written for any result value, so a failure has the same
    // layout with whatever numbers the caller passes.
    w.U8(kGenerator).U8(5).U8(result).U32(sourceId).I16(broken).I32(coins);
    w.I16(declaredCount.value_or(static_cast<std::int16_t>(got.size())));
    for (const GeneratorGotFields& g : got)
        w.U32(g.itemId).U8(g.where);
    return ToBytes(w);
}

Bytes GeneratorResultsQuery(std::uint32_t sourceId)
{
    fixtures::BinaryWriter w;
    w.U8(kGenerator).U8(6).U32(sourceId);
    return ToBytes(w);
}

Bytes GeneratorBreak(std::uint16_t npcId, std::uint32_t sourceId, std::uint16_t count, std::uint8_t destination,
                     const std::vector<std::uint32_t>& soldMarks)
{
    fixtures::BinaryWriter w;
    // Shares sub 5 with the break's answer, but starts with the NPC id where the answer has its
    // result byte.
    w.U8(kGenerator).U8(5).U16(npcId).U32(sourceId).U16(count).U8(destination);
    // This count is taken from the list and cannot be overridden; an empty list writes 0 and ends
    // the packet there.
    w.U16(static_cast<std::uint16_t>(soldMarks.size()));
    for (std::uint32_t id : soldMarks)
        w.U32(id);
    return ToBytes(w);
}

} // namespace testserver::play
