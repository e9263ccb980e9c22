/*
 * Answers the friend status, ranking and drop finder look-ups from fixed tables and the zone's
 * current characters. Answer checks the payload with Takes, reads the opcode and then the fields
 * of that request, and leaves the larger replies to MonsterDrops and Rankings. The drop tables are
 * linked by number: a Drop names a monster id and an item id, and the names are looked up when a
 * reply is built. Nothing is stored between calls, so the order of requests does not matter.
 */
#include "tools/testserver/PlayDirectory.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/SocialPackets.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace testserver {

namespace {

constexpr std::uint8_t kClan = 0x3C, kRankings = 0x47, kFriendStatus = 0x49, kDropInfo = 0x7D;
constexpr std::int16_t kBoar = 101, kHare = 102, kWolf = 103;
// Rows of each player ranking; more than a page, so the window scrolls.
constexpr int kRankedPlayers = 30;
// Where the demo user stands in its nation's all-time and monthly lists. The own character has the realm
// points its record gives it (none, as its state page says), which earn it no place in either.
constexpr int kDemoTotalRank = 7, kDemoMonthlyRank = 2;
// Seconds since the server built its rankings.
constexpr std::int32_t kRankingAge = 150;

// Ignores case. An empty part is found in every name, which is why the searches ask for at least
// two characters first.
bool Contains(const std::string& name, const std::string& part)
{
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may give.
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    return lower(name).find(lower(part)) != std::string::npos;
}

// Reads a name with a one-byte length in front. A failed read gives an empty name, which the
// searches treat as too short and answer with an empty list.
std::string ReadByteName(Packet& in)
{
    std::string name;
    if (!in.ReadString(name, in.ReadUInt8()))
        name.clear();
    return name;
}

// Gives null for an unknown id. The pointer leads into the static table, so it stays valid after
// the call.
const PlayDirectory::Monster* MonsterById(std::int16_t id)
{
    for (const PlayDirectory::Monster& m : PlayDirectory::Monsters())
        if (m.id == id)
            return &m;
    return nullptr;
}

play::DropMonsterFields MonsterFields(const PlayDirectory::Monster& m) { return {m.kind, m.id, m.level, m.name}; }

// Name stems for the player rankings; every nation other than 1 gets the second set. The array
// size of 15 is also the divisor in Rankings, so the two must change together.
const std::array<const char*, 15>& Stems(std::uint8_t nation)
{
    static const std::array<const char*, 15> first = {"Aldric", "Brenna", "Cedric", "Dagny", "Eamon", "Freya", "Garrick", "Hilde",
                                                      "Ivor",   "Jorun",  "Kestrel", "Lorcan", "Maren", "Njal",   "Osric"};
    static const std::array<const char*, 15> second = {"Arwen", "Bastian", "Corin", "Delphine", "Elric", "Fiora", "Gideon", "Halia",
                                                       "Isolde", "Jasper", "Kaia",  "Leander", "Mira",  "Nestor", "Ottilie"};
    return nation == 1 ? first : second;
}

// One row of the clan rankings. The rank is not stored: it follows from the position in the list,
// as do the points.
struct RankedClan {
    std::int16_t id;
    const char* name;
    const char* leader;
    std::uint8_t grade;
    std::int16_t members;
};
// Each nation's clans in rank order; the demo user's own clan leads the first nation's.
const std::vector<RankedClan>& Clans(std::uint8_t nation)
{
    static const std::vector<RankedClan> first = {
        {900, "Wayfarers", "Rowan", 2, 12}, {901, "Iron Oath", "Garrick", 1, 31}, {902, "Emberfall", "Hilde", 3, 20},
        {903, "Greywardens", "Osric", 3, 9}, {904, "Thornguard", "Maren", 4, 15}, {905, "Saltmarsh", "Dagny", 5, 6}};
    static const std::vector<RankedClan> second = {
        {950, "Silver Reach", "Isolde", 1, 28}, {951, "Night Heron", "Jasper", 2, 17}, {952, "Lantern Hall", "Mira", 4, 11},
        {953, "Blue Fen", "Corin", 5, 7}};
    return nation == 1 ? first : second;
}

} // namespace

// The ids here are the keys that Drops refers to, and the names must equal the zone's NPC names
// for a target request to find its monster.
const std::vector<PlayDirectory::Monster>& PlayDirectory::Monsters()
{
    static const std::vector<Monster> monsters = {
        {1, kBoar, 3, "Boar", 10, 40}, {1, kHare, 2, "Hare", 0, 0}, {2, kWolf, 5, "Grey wolf", 40, 120}};
    return monsters;
}

// The only source of item names; the search and the source list know no item that is not here.
const std::vector<PlayDirectory::Item>& PlayDirectory::Items()
{
    static const std::vector<Item> items = {{demo::kDemoSword, "Sword"},         {demo::kDemoShield, "Shield"},
                                            {demo::kDemoBow, "Bow"},             {demo::kDemoLongCoat, "Long coat"},
                                            {demo::kDemoTrousers, "Trousers"},   {demo::kDemoBoots, "Boots"},
                                            {demo::kDemoSword + demo::kDemoFire, "Sword of fire"}};
    return items;
}

// One row per monster and item. Rows with item 0 carry their own name, the others leave it empty
// and get it from Items.
const std::vector<PlayDirectory::Drop>& PlayDirectory::Drops()
{
    static const std::vector<Drop> drops = {
        {kBoar, 0, "Boar hide", 500000, 500000},
        {kBoar, demo::kDemoTrousers, "", 123456, 100000},
        {kBoar, demo::kDemoBoots, "", 10000, 10000},
        {kHare, demo::kDemoBoots, "", 50000, 40000},
        {kHare, 0, "Hare pelt", 1250, 1250},
        {kWolf, demo::kDemoLongCoat, "", 5000, 4000},
        {kWolf, demo::kDemoSword, "", 20000, 20000},
        {kWolf, demo::kDemoSword + demo::kDemoFire, "", 4, 4},
        {kWolf, demo::kDemoShield, "", 75000, 60000},
    };
    return drops;
}

// The clan opcode covers more than rankings, so it is taken only with the rankings sub code behind
// it; the other two opcodes are enough by themselves.
bool PlayDirectory::Takes(const Bytes& payload)
{
    if (payload.empty())
        return false;
    if (payload[0] == kClan)
        return payload.size() >= 2 && payload[1] == kRankings;
    return payload[0] == kFriendStatus || payload[0] == kDropInfo;
}

std::vector<Bytes> PlayDirectory::Answer(const Bytes& payload, const PlayZone& zone, const std::vector<std::int16_t>& party,
                                         std::int16_t ownClan, const std::string& ownClanName) const
{
    std::vector<Bytes> out;
    if (!Takes(payload))
        return out;
    Packet in(payload.data(), payload.size());
    const std::uint8_t opcode = in.ReadUInt8();
    if (opcode == kFriendStatus) {
        // Online are the own character and the demo user; a name nobody has is offline and unknown.
        const auto inParty = [&](std::int16_t id) { return std::find(party.begin(), party.end(), id) != party.end(); };
        std::vector<play::FriendStatusFields> status;
        // Each requested name gets one entry, in the order asked; one that matches nobody keeps
        // the default id and flags.
        for (const std::string& name : play::FriendStatusRequestNames(payload)) {
            play::FriendStatusFields f{name};
            for (const auto& [id, who] : {std::pair{PlayZone::kOwnId, zone.OwnCharacter().name},
                                          std::pair{PlayZone::kDemoUserId, std::string(PlayZone::kDemoUserName)}})
                if (name == who) {
                    f.id = id;
                    // Bit 0 is online and bit 1 is in the party, so a party member gets 3 and
                    // somebody online outside it 1.
                    f.flags = std::uint8_t(1 | (inParty(id) ? 2 : 0));
                }
            status.push_back(f);
        }
        out.push_back(play::FriendStatus(status));
        return out;
    }
    if (opcode == kClan) {
        in.ReadUInt8();
        // The kind comes before the nation on the wire, and the declarators are evaluated from
        // left to right.
        const std::uint8_t wireKind = in.ReadUInt8(), nation = in.ReadUInt8();
        // Kinds outside 1 to 3 and nations outside 1 to 2 get no reply at all.
        if (wireKind >= 1 && wireKind <= 3 && nation >= 1 && nation <= 2)
            out.push_back(Rankings(wireKind, nation, zone, ownClan, ownClanName));
        return out;
    }
    switch (in.ReadUInt8()) {
    case 1: {
        const std::string part = ReadByteName(in);
        std::vector<play::DropMonsterFields> found;
        // A part under two characters finds nothing, yet the empty result is still sent.
        for (const Monster& m : Monsters())
            if (part.size() >= 2 && Contains(m.name, part))
                found.push_back(MonsterFields(m));
        out.push_back(play::DropMonsterSearch(found));
        break;
    }
    case 2: {
        // Only items some monster drops.
        const std::string part = ReadByteName(in);
        std::vector<std::pair<std::uint32_t, std::string>> found;
        for (const Item& item : Items()) {
            const bool dropped = std::any_of(Drops().begin(), Drops().end(), [&](const Drop& d) { return d.item == item.id; });
            if (dropped && part.size() >= 2 && Contains(item.name, part))
                found.emplace_back(std::uint32_t(item.id), item.name);
        }
        out.push_back(play::DropItemSearch(found));
        break;
    }
    case 3: {
        const std::uint8_t kind = in.ReadUInt8();
        // The kind is already read above, so the two reads keep their wire order.
        out.push_back(MonsterDrops(kind, in.ReadInt16()));
        break;
    }
    case 4: {
        // The target's drops: a zone NPC of a known monster's name.
        const std::int16_t target = in.ReadInt16();
        const auto npc = zone.Npcs().find(target);
        const Monster* monster = nullptr;
        // The NPC is matched by its whole name, case included, unlike in the searches. An unknown
        // target leaves monster null, and the reply then carries no monster.
        if (npc != zone.Npcs().end())
            for (const Monster& m : Monsters())
                if (m.name == npc->second.record.name)
                    monster = &m;
        out.push_back(monster ? MonsterDrops(monster->kind, monster->id) : play::DropMonsterDrops(std::nullopt));
        break;
    }
    case 5: {
        const std::int32_t itemId = in.ReadInt32();
        std::string name;
        for (const Item& item : Items())
            if (item.id == itemId)
                name = item.name;
        std::vector<play::DropSourceFields> sources;
        // An id missing from Items leaves the name empty and the list of sources too. Boots, as an
        // example, give two sources: the boar with 10000 and 10000, and the hare with 50000 and
        // 40000.
        if (!name.empty())
            for (const Drop& d : Drops())
                if (d.item == itemId)
                    if (const Monster* m = MonsterById(d.monster))
                        sources.push_back({MonsterFields(*m), d.rate, d.originalRate});
        out.push_back(play::DropItemSources(std::uint32_t(itemId), name, sources));
        break;
    }
    default: break;
    }
    return out;
}

// Serves both the request by kind and id and the one by target. The reply holds the monster, its
// money range and its rows of Drops in table order.
Bytes PlayDirectory::MonsterDrops(std::uint8_t kind, std::int16_t id) const
{
    const Monster* m = MonsterById(id);
    // The kind must agree with the id: id 103 asked for with kind 1 is answered as unknown, since
    // the wolf has kind 2.
    if (!m || m->kind != kind)
        return play::DropMonsterDrops(std::nullopt);
    std::vector<play::DropItemFields> drops;
    for (const Drop& d : Drops()) {
        if (d.monster != id)
            continue;
        // Starts from the row's own name, which only placeholders have, and is replaced by the
        // table's name for a real item.
        std::string name = d.placeholderName;
        for (const Item& item : Items())
            if (d.item != 0 && item.id == d.item)
                name = item.name;
        // The first field is 1 for a placeholder. The boar's reply has Boar hide with 1 and item
        // 0, then Trousers and Boots with 0.
        drops.push_back({std::uint8_t(d.item == 0 ? 1 : 0), d.item, name, d.rate, d.originalRate});
    }
    return play::DropMonsterDrops(MonsterFields(*m), m->moneyMin, m->moneyMax, drops);
}

// Kind 3 lists clans, 1 the all-time players and 2 the monthly ones. ownRank and ownValue stay 0
// unless the clan list holds the player's clan.
Bytes PlayDirectory::Rankings(std::uint8_t wireKind, std::uint8_t nation, const PlayZone& zone, std::int16_t ownClan,
                              const std::string& ownClanName) const
{
    const PlayZone::Own& own = zone.OwnCharacter();
    const bool ownNation = own.nation == nation;
    std::vector<play::RankingRowFields> rows;
    std::uint8_t ownRank = 0;
    std::int32_t ownValue = 0;
    if (wireKind == 3) {
        std::vector<RankedClan> clans = Clans(nation);
        // A clan the player founded enters its nation's list fourth.
        const bool founded = ownNation && ownClan > 0 &&
                             std::none_of(clans.begin(), clans.end(), [&](const RankedClan& c) { return c.id == ownClan; });
        // The names are left blank because the strings live elsewhere; the row loop fills them in
        // by the founded flag. The min keeps the insertion within a list shorter than three.
        if (founded)
            clans.insert(clans.begin() + std::min<std::size_t>(3, clans.size()),
                         RankedClan{ownClan, "", "", 5, 1});
        for (std::size_t i = 0; i < clans.size(); ++i) {
            const RankedClan& c = clans[i];
            // The fourth clan gets 180000 - 3 * 23500 = 109500. Seven rows end at 39000; from the
            // ninth on the points would be negative.
            const std::int32_t points = 180000 - std::int32_t(i) * 23500;
            const bool mine = founded && c.id == ownClan;
            rows.push_back({std::uint8_t(i + 1), mine ? ownClanName : c.name, mine ? own.name : c.leader, c.id, 0, c.grade, 0, 0,
                            c.members, points});
            // Also covers a clan already in the roster: clan 900 in nation 1 gives rank 1 and
            // 180000 points.
            if (ownNation && c.id == ownClan) {
                ownRank = std::uint8_t(i + 1);
                ownValue = points;
            }
        }
    } else {
        const bool total = wireKind == 1;
        const auto& stems = Stems(nation);
        for (int i = 0; i < kRankedPlayers; ++i) {
            const int rank = i + 1;
            play::RankingRowFields r;
            r.rank = std::uint8_t(rank);
            // There are 15 stems for 30 rows, so the second half repeats them with an added
            // letter: row 0 is Aldric and row 15 Aldrica.
            r.name = std::string(stems[i % 15]) + (i >= 15 ? "a" : "");
            r.level = std::uint8_t(70 - i);
            r.classCode = std::int16_t(nation * 100 + 1 + i % 12);
            // Both lists fall steadily and stay positive: the last row, i = 29, has 44100 points
            // in all or 4300 for the month.
            r.points = total ? 250000 - i * 7100 : 42000 - i * 1300;
            // Gives only some rows a clan, starting with i = 1, 2, 5 and 7. In nation 1, i = 7
            // takes clan 7 % 6 = 1, Iron Oath.
            if (i % 4 == 1 || i % 5 == 2) {
                const RankedClan& c = Clans(nation)[std::size_t(i) % Clans(nation).size()];
                r.secondName = c.name;
                r.clanId = c.id;
                r.grade = c.grade;
            }
            // The demo user takes over an existing row and keeps its level and points: all-time
            // rank 7 is i = 6, with level 64 and 207400 points.
            if (ownNation && rank == (total ? kDemoTotalRank : kDemoMonthlyRank)) {
                r.name = PlayZone::kDemoUserName;
                r.secondName = nation == 1 ? "Wayfarers" : "";
                r.clanId = nation == 1 ? 900 : 0;
                r.classCode = 101;
            }
            rows.push_back(r);
        }
    }
    return play::Rankings(wireKind, nation, kRankingAge, rows, ownRank, ownValue);
}

} // namespace testserver
