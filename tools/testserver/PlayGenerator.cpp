/*
 * Turns one client payload at a time into the generator's replies, working directly on the
 * caller's bag and gold. Answer drops what Takes does not accept, replies to a talk or a results
 * request at once, and hands a break to Break, which checks the whole request before it changes
 * anything. The turn counter m_next outlives a request, so successive breaks carry on through the
 * results where the last one stopped.
 */
#include "tools/testserver/PlayGenerator.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"

#include <algorithm>
#include <set>

namespace testserver {

namespace {
constexpr std::uint8_t kNpcTalk = 0x20, kGenerator = 0x5B, kSubBreak = 5, kSubResults = 6;
constexpr std::uint8_t kBagArea = 1, kGoldGain = 1;
constexpr std::uint8_t kInventory = 0, kWarehouse = 1, kSold = 2;
constexpr int kMaxPieces = 200;
} // namespace

std::uint32_t PlayGenerator::Gem() { return std::uint32_t(demo::kDemoGem); }

// The order of this list is the order in which Break hands the results out.
const std::vector<play::GeneratorResultFields>& PlayGenerator::Results()
{
    static const std::vector<play::GeneratorResultFields> results = {
        {std::uint32_t(demo::kDemoShield), 5000, 1500},
        {std::uint32_t(demo::kDemoBow), 3000, 2500},
        {std::uint32_t(demo::kDemoBoots + demo::kDemoPlus8), 2000, 12000},
    };
    return results;
}

bool PlayGenerator::Takes(const Bytes& payload)
{
    // The id is little-endian and signed: 10150 arrives as the bytes A6 27. Three bytes are needed
    // before it can be put together.
    if (payload.size() >= 3 && payload[0] == kNpcTalk)
        return std::int16_t(payload[1] | payload[2] << 8) == kNpc;
    return payload.size() >= 2 && payload[0] == kGenerator && (payload[1] == kSubBreak || payload[1] == kSubResults);
}

std::vector<Bytes> PlayGenerator::Answer(const Bytes& payload, Bag& bag, std::uint32_t& gold)
{
    if (!Takes(payload))
        return {};
    if (payload[0] == kNpcTalk)
        return {play::GeneratorOpen(kNpc, {Gem()})};
    if (payload[1] == kSubBreak)
        return Break(payload, bag, gold);
    Packet in(payload.data(), payload.size());
    // Steps over the opcode and the sub together.
    in.ReadUInt16();
    const std::uint32_t source = in.ReadUInt32();
    static const std::vector<play::GeneratorResultFields> none;
    // A source other than the gem still gets a reply, with an empty list.
    return {play::GeneratorResults(source, source == Gem() ? Results() : none)};
}

std::vector<Bytes> PlayGenerator::Break(const Bytes& payload, Bag& bag, std::uint32_t& gold)
{
    Packet in(payload.data(), payload.size());
    in.ReadUInt16();
    const std::int16_t npc = in.ReadInt16();
    const std::uint32_t source = in.ReadUInt32();
    // Caps one request at kMaxPieces, whatever count it asks for.
    const int wanted = std::min<int>(in.ReadUInt16(), kMaxPieces);
    const std::uint8_t destination = in.ReadUInt8();
    const int n = in.ReadUInt16();
    std::set<std::uint32_t> sold;
    // The announced count is not relied on: reading ends once fewer than four bytes are left. The
    // marks are item ids, so one mark sells every piece of that item in this break.
    for (int i = 0; i < n && in.Remaining() >= 4; ++i)
        sold.insert(in.ReadUInt32());

    if (npc != kNpc)
        return {play::GeneratorBreakResult(3, source, 0, 0, {})};
    if (source != Gem())
        return {play::GeneratorBreakResult(5, source, 0, 0, {})};
    int owned = 0;
    // A slot holding the source with a count of 0 still counts as one piece. The removal below
    // agrees, since it clears a slot as soon as its count falls to 0 or less.
    for (const world::SlotDesc& s : bag)
        owned += s.itemId == source ? std::max<int>(1, s.count) : 0;
    if (owned < 1)
        return {play::GeneratorBreakResult(2, source, 0, 0, {})};

    std::uint8_t result = 1;
    std::vector<play::GeneratorGotFields> got;
    std::set<std::size_t> changed;
    std::int32_t coins = 0;
    int broken = 0;
    for (; broken < std::min(wanted, owned); ++broken) {
        const play::GeneratorResultFields& r = Results()[m_next % Results().size()];
        std::uint8_t where = destination == 1 ? kWarehouse : kInventory;
        // A sale mark wins over the destination. Sold and warehouse pieces need no bag slot, so a
        // full bag does not stop them.
        if (sold.count(r.itemId)) {
            where = kSold;
            coins += r.sellPrice;
        } else if (where == kInventory) {
            const auto empty = std::find_if(bag.begin(), bag.end(), [](const world::SlotDesc& s) { return s.itemId == 0; });
            // Stops before the turn advances and before a gem leaves, so this gem is kept and the
            // same result comes next time. Earlier pieces stand, and the reply carries their
            // number with result 4.
            if (empty == bag.end()) {
                result = 4;
                break;
            }
            *empty = {r.itemId, 100, 1};
            changed.insert(std::size_t(empty - bag.begin()));
        }
        // With three results, turns 0, 1, 2, 3 pick entries 0, 1, 2, 0.
        ++m_next;
        got.push_back({r.itemId, where});
        // The piece leaves the first bag slot that holds the source.
        for (std::size_t i = 0; i < bag.size(); ++i) {
            if (bag[i].itemId != source)
                continue;
            if (--bag[i].count <= 0)
                bag[i] = {};
            changed.insert(i);
            break;
        }
    }
    m_broken += broken;
    gold += std::uint32_t(coins);

    std::vector<Bytes> out{play::GeneratorBreakResult(result, source, std::int16_t(broken), coins, got)};
    std::vector<world::CountDesc> counts;
    // Each touched slot is reported once, in its final state. A slot that ended up empty last held
    // a gem, so it is reported as the source with count 0.
    for (std::size_t i : changed) {
        const world::SlotDesc& s = bag[i];
        counts.push_back({kBagArea, std::uint8_t(i), s.itemId == 0 ? source : s.itemId, std::uint32_t(std::max<int>(0, s.count)),
                          0, std::uint16_t(s.durability)});
    }
    if (!counts.empty())
        out.push_back(world::ItemCountChange(counts));
    // Sent after the gold was raised, so it carries the new total.
    if (coins > 0)
        out.push_back(world::GoldChange(kGoldGain, coins, gold));
    return out;
}

} // namespace testserver
