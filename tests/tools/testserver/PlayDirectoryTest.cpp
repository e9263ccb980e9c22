// The test server's look-ups for the windows of play: friend status, rankings of both nations and the
// drop finder's searches and drop lists from the demo zone's monsters and the demo items.
#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayDirectory.h"
#include "tools/testserver/PlayZone.h"
#include "tools/testserver/SocialPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace testserver;
using namespace testserver::play;

// A zone holding the player's character and a directory that answers questions about it are set up
// anew for each test. A request is built by the packet helpers, goes through Ask, and comes back
// as a list of packets. Friend and drop answers are compared whole with packets built by the same
// helpers, while rankings are decoded by ReadRanking so that single rows can be checked. The
// character's name and nation come from the zone, but party, clan number and clan name are handed
// over with each question, so a test can change them without entering the zone again.
struct Directory {
    Directory()
    {
        // Realm points are not set here, and the rankings test relies on that: the character has
        // value 0 and no place.
        PlayZone::Own own;
        own.name = "Hero";
        own.nation = 1;
        own.level = 9;
        own.classCode = 102;
        zone.Enter(own);
    }
    std::vector<Bytes> Ask(const Bytes& payload, std::vector<std::int16_t> party = {}, std::int16_t clan = 0,
                           const std::string& clanName = "")
    {
        return d.Answer(payload, zone, party, clan, clanName);
    }
    PlayZone zone;
    PlayDirectory d;
};

// The reply's list as the client reads it: kind, nation, rows (rank, name, second name, clan), own place.
struct Ranking {
    int kind = 0, nation = 0, age = 0;
    struct Row {
        int rank;
        std::string name, second;
        int clan;
    };
    std::vector<Row> rows;
    int ownRank = 0, ownValue = 0;
};

// Fields are read strictly in wire order. Those no test needs are still read and dropped, because
// each read moves the position for the next one.
Ranking ReadRanking(const Bytes& b)
{
    Ranking r;
    Packet in(b.data(), b.size());
    in.ReadUInt8();
    in.ReadUInt8();
    r.kind = in.ReadUInt8();
    r.nation = in.ReadUInt8();
    r.age = in.ReadInt32();
    const int n = in.ReadUInt8();
    for (int i = 0; i < n; ++i) {
        Ranking::Row row{};
        row.rank = in.ReadUInt8();
        // Each text follows its own length byte. The inner read is an argument, so it runs before
        // ReadString takes that many bytes.
        in.ReadString(row.name, in.ReadUInt8());
        in.ReadString(row.second, in.ReadUInt8());
        row.clan = in.ReadInt16();
        in.ReadInt16();
        in.ReadUInt8();
        // Clan rows carry two bytes here where player rows carry three. Taking the wrong branch
        // would shift everything after it by one byte, from this row's last field to the own place
        // at the end.
        if (r.kind == 3) {
            in.ReadInt16();
        } else {
            in.ReadUInt8();
            in.ReadInt16();
        }
        in.ReadInt32();
        r.rows.push_back(row);
    }
    // The own place comes after all rows; 0 means that the list has no place for the asker.
    r.ownRank = in.ReadUInt8();
    r.ownValue = in.ReadInt32();
    return r;
}

TEST(PlayDirectory, FriendsOnlineAreTheOwnCharacterAndTheDemoUserInTheirParty)
{
    Directory w;
    // The last number is 0 for someone not found, who also gets id -1, and 3 for someone online
    // who is in the party. Without a party, the next check gets 1 for the same Rowan.
    EXPECT_EQ(w.Ask(FriendStatusRequest({"Rowan", "Nobody", "Hero"}), {PlayZone::kOwnId, PlayZone::kDemoUserId}),
              (std::vector<Bytes>{FriendStatus({{"Rowan", PlayZone::kDemoUserId, 3}, {"Nobody", -1, 0}, {"Hero", 1, 3}})}));
    EXPECT_EQ(w.Ask(FriendStatusRequest({"Rowan"})), (std::vector<Bytes>{FriendStatus({{"Rowan", PlayZone::kDemoUserId, 1}})}));
    // An empty request still gets one answer, with an empty list.
    EXPECT_EQ(w.Ask(FriendStatusRequest({})), (std::vector<Bytes>{FriendStatus({})}));
}

TEST(PlayDirectory, RankingsPlaceTheOwnClanInTheOwnNationOnlyAndTheOwnCharacterByItsPoints)
{
    Directory w;
    // If no answer comes, an empty Ranking is returned, so the checks that follow fail instead of
    // reading past an empty vector.
    const auto ask = [&](std::uint8_t kind, std::uint8_t nation, std::int16_t clan = 0) {
        const std::vector<Bytes> out = w.Ask(RankingsRequest(kind, nation), {}, clan, "Nightjars");
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? Ranking{} : ReadRanking(out[0]);
    };
    const Ranking total = ask(1, 1);
    EXPECT_EQ(total.kind, 1);
    EXPECT_EQ(total.nation, 1);
    // This has to be an ASSERT, since row 6 is read below without another check.
    ASSERT_EQ(total.rows.size(), 30u) << "more than a page";
    // A character with no realm points (its record's) has no place, and its own value is what its state page
    // shows.
    EXPECT_EQ(total.ownRank, 0);
    EXPECT_EQ(total.ownValue, 0);
    EXPECT_EQ(total.rows[6].name, "Rowan");
    // Ranks count from 1 without gaps: row 0 holds rank 1 and row 29 holds rank 30.
    for (std::size_t i = 0; i < total.rows.size(); ++i)
        EXPECT_EQ(total.rows[i].rank, int(i) + 1);

    const Ranking monthly = ask(2, 1);
    EXPECT_EQ(monthly.ownRank, 0) << "not in this month's list";
    EXPECT_EQ(monthly.ownValue, 0);
    // The character belongs to nation 1, so the list of nation 2 must neither name it nor give it
    // a place or value.
    const Ranking other = ask(1, 2);
    EXPECT_EQ(other.ownRank, 0);
    EXPECT_EQ(other.ownValue, 0);
    for (const Ranking::Row& r : other.rows)
        EXPECT_NE(r.name, "Hero");

    // Clans: the demo user's leads the first nation; a clan the player founded enters it fourth.
    const Ranking clans = ask(3, 1);
    ASSERT_FALSE(clans.rows.empty());
    EXPECT_EQ(clans.rows[0].name, "Wayfarers");
    EXPECT_EQ(clans.rows[0].second, "Rowan");
    EXPECT_EQ(clans.ownRank, 0);
    const Ranking founded = ask(3, 1, 1000);
    // The founded clan is added and pushes nobody out, so the list is one row longer and row 3
    // carries rank 4.
    ASSERT_EQ(founded.rows.size(), clans.rows.size() + 1);
    EXPECT_EQ(founded.ownRank, 4);
    EXPECT_EQ(founded.rows[3].name, "Nightjars");
    EXPECT_EQ(founded.rows[3].second, "Hero");
    EXPECT_EQ(founded.rows[3].clan, 1000);
    for (const Ranking::Row& r : ask(1, 1, 1000).rows)
        EXPECT_NE(r.name, "Hero") << "no player list places a character without realm points";
    // Here the asker's clan is one already listed, and its own place is the rank of that row.
    EXPECT_EQ(ReadRanking(w.Ask(RankingsRequest(3, 1), {}, 900, "Wayfarers")[0]).ownRank, 1) << "a member of the first clan";

    // Kinds run from 1 to 3 and nations from 1 to 2. Each pair steps just outside one of these
    // limits, and the request then gets no answer at all, not an empty list.
    for (const auto& [kind, nation] : {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, 0}, std::pair{1, 3}})
        EXPECT_TRUE(w.Ask(RankingsRequest(std::uint8_t(kind), std::uint8_t(nation))).empty()) << kind << " " << nation;
}

TEST(PlayDirectory, DropSearchesFindTheZonesMonstersAndTheDroppedItems)
{
    Directory w;
    const auto boar = DropMonsterFields{1, 101, 3, "Boar"}, hare = DropMonsterFields{1, 102, 2, "Hare"};
    // The first argument picks monsters (1) or items (2). The text may stand anywhere in the name
    // and its case does not count: OA finds Boar. A single letter finds nothing, although both
    // names contain an a.
    const struct {
        Bytes request;
        Bytes answer;
    } cases[] = {
        {DropSearchRequest(1, "OA"), DropMonsterSearch({boar})},
        {DropSearchRequest(1, "ar"), DropMonsterSearch({boar, hare})},
        {DropSearchRequest(1, "a"), DropMonsterSearch({})},
        {DropSearchRequest(1, "dragon"), DropMonsterSearch({})},
        {DropSearchRequest(2, "sword"), DropItemSearch({{demo::kDemoSword, "Sword"}, {demo::kDemoSword + demo::kDemoFire, "Sword of fire"}})},
        {DropSearchRequest(2, "bow"), DropItemSearch({})}, // no monster drops it
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.Ask(c.request), (std::vector<Bytes>{c.answer}));
}

TEST(PlayDirectory, DropListsOfAMonsterATargetAndAnItem)
{
    Directory w;
    const auto boar = DropMonsterFields{1, 101, 3, "Boar"};
    // The boots' 10000 and 10000 must match the boar's row in the answer about the boots' sources
    // further down, as both describe the same drop from two sides.
    const Bytes boarDrops = DropMonsterDrops(boar, 10, 40,
                                             {{1, 0, "Boar hide", 500000, 500000},
                                              {0, demo::kDemoTrousers, "Trousers", 123456, 100000},
                                              {0, demo::kDemoBoots, "Boots", 10000, 10000}});
    // A monster that cannot be found is still answered, with this packet. Only an unknown
    // sub-code, tried at the end, gets silence.
    const Bytes none = DropMonsterDrops(std::nullopt);
    // A monster can be asked for by its kind and number, such as 1 and 101, or by the id of one
    // standing in the zone. Both ways must lead to the same drop list, and an id of the zone that
    // is no monster leads to the empty one.
    const struct {
        Bytes request;
        Bytes answer;
    } cases[] = {
        {DropMonsterDropsRequest(1, 101), boarDrops},
        {DropMonsterDropsRequest(2, 101), none}, // the kind must match
        {DropMonsterDropsRequest(1, 999), none},
        {DropTargetRequest(std::uint16_t(PlayZone::kFirstMonster)), boarDrops}, // a boar of the zone
        {DropTargetRequest(std::uint16_t(PlayZone::kWarpKeeper)), none},
        {DropTargetRequest(std::uint16_t(PlayZone::kDemoUserId)), none},
        {DropItemSourcesRequest(demo::kDemoBoots),
         DropItemSources(demo::kDemoBoots, "Boots", {{boar, 10000, 10000}, {{1, 102, 2, "Hare"}, 50000, 40000}})},
        {DropItemSourcesRequest(42), DropItemSources(42, "", {})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.Ask(c.request), (std::vector<Bytes>{c.answer}));
    EXPECT_TRUE(w.Ask(Bytes{0x7D, 9}).empty()) << "an unknown sub-code";
}

} // namespace
