// The test server's NPCs with menus: each talk opens its window, the elder's quest choices answer with the tale or
// the journey, a re-point is done only as it was priced and paid, mantles are sold by the clan rules, and the boards
// keep the entries and the seekers.
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayZone.h"

#include "tools/demo/DemoNpcData.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/testserver/BoardPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <gtest/gtest.h>

namespace world = testserver::world;
namespace boards = testserver::boards;
namespace play = testserver::play;
using testserver::Bytes;
using testserver::PlayNpcMenus;
using testserver::PlayZone;

namespace {

// Where the player enters. The places of the NPCs and the end of the journey are offsets from this
// point, so zone and menus must be entered with the same pair.
constexpr std::uint16_t kX = 8000, kZ = 4000;

// The zone holds the gold, the points and the NPCs, the menus hold their own state such as the
// board entries, and the two are joined only in Say. Each test builds its own, so prices and
// entries do not carry over.
struct Menus {
    PlayZone zone;
    PlayNpcMenus menus;
    // Handed to the menus with each request, so a test changes the player's standing between two
    // requests by setting these. A clan of 0 means none.
    std::int16_t clan = 0;
    bool chief = false;
    Menus()
    {
        PlayZone::Own own;
        own.x10 = kX;
        own.z10 = kZ;
        own.gold = 100000;
        own.classCode = 105; // a first job: tree 5 takes a skill point
        zone.Enter(own);
        // Level 20 and class 101 are given to the menus alone, and the party board's line shows
        // them. The zone has class code 105.
        menus.Enter(kX, kZ, PlayZone::kOwnId, "Hero", 20, 101);
    }
    // Sends one request as the player. Takes is checked first because the menus answer only their
    // own requests. That check does not stop the test, so a request not taken is still answered
    // and shows its result as well.
    std::vector<Bytes> Say(const Bytes& payload)
    {
        EXPECT_TRUE(menus.Takes(payload));
        return menus.Answer(payload, zone, clan, chief);
    }
};

Bytes Of(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// Title and memo each go with a two-byte length ahead of the text, and the price is a signed
// four-byte number.
Bytes TradeRegister(std::uint8_t kind, const std::string& title, const std::string& memo, std::int32_t price)
{
    fixtures::BinaryWriter w;
    w.U8(0x50).U8(0x01).U8(kind).U16(std::uint16_t(title.size())).Bytes(title).U16(std::uint16_t(memo.size())).Bytes(memo).I32(price);
    return Of(w);
}
// Sub 2 and sub 5 share this form: the first takes an entry off the board, the second calls on its
// poster.
Bytes TradeWithNumber(std::uint8_t sub, std::uint8_t kind, std::int16_t number)
{
    fixtures::BinaryWriter w;
    w.U8(0x50).U8(sub).U8(kind).I16(number);
    return Of(w);
}
Bytes MantleBuy(std::int16_t code)
{
    fixtures::BinaryWriter w;
    w.U8(0x3C).U8(0x41).I16(code);
    return Of(w);
}

} // namespace

TEST(PlayNpcMenus, TheNpcsStandInTheZoneAndEachTalkOpensItsWindow)
{
    Menus m;
    // The place table is checked against the zone's NPCs, so an entry added to the table without
    // its NPC in the zone fails here by name. The lookup is asserted because the next lines read
    // through the iterator.
    for (const PlayNpcMenus::Place& p : PlayNpcMenus::Places()) {
        const auto it = m.zone.Npcs().find(p.id);
        ASSERT_NE(it, m.zone.Npcs().end()) << p.name;
        EXPECT_EQ(it->second.record.x10, kX + p.dx10) << p.name;
        EXPECT_EQ(it->second.record.z10, kZ + p.dz10) << p.name;
    }
    EXPECT_EQ(m.Say(play::NpcTalkFromClient(PlayNpcMenus::kInnKeeper)), (std::vector<Bytes>{world::WareHouseInn()}));
    EXPECT_EQ(m.Say(play::NpcTalkFromClient(PlayNpcMenus::kRePointer)), (std::vector<Bytes>{world::RepointMenu()}));
    // Ten places, with -1 in the seven that offer no choice.
    const std::array<std::int32_t, 10> menu = {1, -1, 2, 3, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(m.Say(play::NpcTalkFromClient(PlayNpcMenus::kElder)),
              (std::vector<Bytes>{boards::QuestMenu(std::uint16_t(PlayNpcMenus::kElder), demo::kQuestGreeting, menu)}));
    EXPECT_EQ(m.Say(play::NpcTalkFromClient(PlayNpcMenus::kTailor)), (std::vector<Bytes>{play::ClanMantleOpen()}))
        << "without a clan the tailor only opens the window";
    EXPECT_FALSE(m.menus.Takes(play::NpcTalkFromClient(PlayZone::kSmith))) << "other NPCs are the zone's";
}

TEST(PlayNpcMenus, TheEldersChoicesTellTheTaleOrLeadToTheOldWell)
{
    Menus m;
    EXPECT_EQ(m.Say({0x55, demo::kQuestSlotTale}),
              (std::vector<Bytes>{boards::QuestTalk({demo::kQuestTale[0], demo::kQuestTale[1], demo::kQuestTale[2]})}));
    EXPECT_TRUE(m.Say({0x55, demo::kQuestSlotFarewell}).empty());
    // The journey is offered in two steps: the choice brings a destination list, and picking from
    // that list moves the player. Only the head of the list is compared.
    const std::vector<Bytes> journey = m.Say({0x55, demo::kQuestSlotJourney});
    ASSERT_EQ(journey.size(), 1u);
    EXPECT_EQ(journey[0][0], 0x4B);
    EXPECT_EQ(journey[0][1], 1) << "the destination list";
    EXPECT_EQ(m.Say(world::WarpSelect(PlayNpcMenus::kJourney)),
              (std::vector<Bytes>{play::Warp(kX + PlayNpcMenus::kJourneyDX10, kZ + PlayNpcMenus::kJourneyDZ10)}));
    // Journey and warp keeper use the same kind of request, and the destination number decides
    // whether the menus take it or leave it to the zone.
    EXPECT_FALSE(m.menus.Takes(world::WarpSelect(1))) << "the warp keeper's destinations are the zone's";
}

// A price has to be asked for before the order, and it holds for the kind it was asked for. The
// first value of a reset answer is 1 when done, 0 for too little gold and 2 when nothing was
// priced.
TEST(PlayNpcMenus, ARePointIsDoneOnlyAsPricedAndPaid)
{
    Menus m;
    // The skill point spent in tree 5 comes back to the free ones.
    m.zone.Answer(play::SkillPointFromClient(5));
    // Gold is handed out by reference, so the test can set it. 1500 is below the skill price of
    // 2000, which shows in the later step from 5000 to 3000.
    m.zone.Gold() = 1500;
    EXPECT_EQ(m.Say({0x34, 0x04}), (std::vector<Bytes>{world::SkillReset(2, 1500)})) << "an order without a price";
    EXPECT_EQ(m.Say({0x34, 0x05, 0x02}), (std::vector<Bytes>{world::RepointPrice(PlayNpcMenus::kSkillRepointPrice)}));
    EXPECT_EQ(m.Say({0x34, 0x03}), (std::vector<Bytes>{world::StatReset(2, 1500)})) << "the stats were not priced";
    EXPECT_EQ(m.Say({0x34, 0x05, 0x02}).size(), 1u);
    // With code 0 the number sent is the price needed, where the other answers carry the gold the
    // player has.
    EXPECT_EQ(m.Say({0x34, 0x04}), (std::vector<Bytes>{world::SkillReset(0, PlayNpcMenus::kSkillRepointPrice)}))
        << "too little gold";
    m.zone.Gold() = 5000;
    EXPECT_EQ(m.Say({0x34, 0x05, 0x02}).size(), 1u);
    // Taken before the reset: the points already free plus those in tree 5 must be free
    // afterwards.
    const std::uint8_t free = m.zone.SkillPoints()[0] + m.zone.SkillPoints()[5];
    EXPECT_EQ(m.Say({0x34, 0x04}), (std::vector<Bytes>{world::SkillReset(1, 3000, free)}));
    EXPECT_EQ(m.zone.SkillPoints()[5], 0);
    EXPECT_EQ(m.zone.Gold(), 3000u);

    // A stat point spent on stamina comes back with its HP.
    const std::int16_t hpMax = m.zone.OwnHP();
    // Spends a stat point on stamina. The HP was read before this, so the reset has to take the
    // gain back to match.
    m.zone.Answer({0x28, 2});
    EXPECT_EQ(m.Say({0x34, 0x05, 0x01}), (std::vector<Bytes>{world::RepointPrice(PlayNpcMenus::kStatRepointPrice)}));
    const std::vector<Bytes> reset = m.Say({0x34, 0x03});
    // The figures the character had before the point was spent, with that point among the 2 free
    // ones. The gold goes from 3000 to 2000, so this reset costs 1000.
    world::StatResetDesc back;
    back.stats = {12, 11, 10, 9, 8};
    back.hpMax = hpMax;
    back.mpMax = 50;
    back.attack = 22;
    back.weightMax = 1000;
    back.statPoints = 2;
    EXPECT_EQ(reset, (std::vector<Bytes>{world::StatReset(1, 2000, back)}));
}

// Each refusal has its own code and leaves the gold as it was: 2 without a clan or for a member
// who is not its chief, 6 for a mantle not sold, 5 for one too dear, 7 for the one worn already.
// Code 1 is a sale.
TEST(PlayNpcMenus, MantlesAreSoldToTheChiefByTheirPriceAndGrade)
{
    Menus m;
    EXPECT_EQ(m.Say(MantleBuy(1)), (std::vector<Bytes>{play::ClanMantleResult(2, 1, 100000)})) << "no clan";
    m.clan = 1000;
    EXPECT_EQ(m.Say(MantleBuy(1)), (std::vector<Bytes>{play::ClanMantleResult(2, 1, 100000)})) << "not the chief";
    m.chief = true;
    EXPECT_EQ(m.Say(MantleBuy(305)), (std::vector<Bytes>{play::ClanMantleResult(6, 305, 100000)})) << "not sold";
    EXPECT_EQ(m.Say(MantleBuy(demo::kRoyalCloak.code)),
              (std::vector<Bytes>{play::ClanMantleResult(5, demo::kRoyalCloak.code, 100000)}))
        << "too dear";
    const std::uint32_t left = 100000 - std::uint32_t(demo::kPatternCloakPrice);
    // A sale answers twice: the result with the gold left, then the clan's new cloak. The same
    // order repeated is refused and not charged again.
    EXPECT_EQ(m.Say(MantleBuy(203)), (std::vector<Bytes>{play::ClanMantleResult(1, 203, left), play::ClanCloak(1000, 2, 203)}));
    EXPECT_EQ(m.Say(MantleBuy(203)), (std::vector<Bytes>{play::ClanMantleResult(7, 203, left)})) << "worn already";
    // The tailor serves the own clan as a full clan wearing what it bought.
    EXPECT_EQ(m.Say(play::NpcTalkFromClient(PlayNpcMenus::kTailor)),
              (std::vector<Bytes>{play::ClanCloak(1000, 2, 203), play::ClanMantleOpen()}));
}

TEST(PlayNpcMenus, TheTradeBoardKeepsItsSidesAndThePlayersOwnEntries)
{
    Menus m;
    // Sub 4 asks for one side of the board, here kind 2, the entries for sale.
    const std::vector<Bytes> sell = m.Say({0x50, 0x04, 0x02});
    ASSERT_EQ(sell.size(), 1u);
    // [0x50][sub 4][kind 2][result 1], then the first row: poster id 2 (the demo user).
    EXPECT_EQ(Bytes(sell[0].begin(), sell[0].begin() + 6), (Bytes{0x50, 0x04, 0x02, 0x01, 0x02, 0x00}));
    // Counts the entries as they are at the moment of the call, so it can be used again after each
    // change.
    const auto countOf = [&](std::uint8_t kind) {
        return std::count_if(m.menus.TradeEntries().begin(), m.menus.TradeEntries().end(),
                             [kind](const PlayNpcMenus::TradeEntry& e) { return e.kind == kind; });
    };
    EXPECT_EQ(countOf(2), 3);
    EXPECT_EQ(countOf(1), 1);

    // An entry without a title is refused with code 1, sent back with the sub and the kind it
    // belongs to.
    EXPECT_EQ(m.Say(TradeRegister(2, "", "x", 5)), (std::vector<Bytes>{boards::TradeBoardRefused(1, 2, 1)}));
    ASSERT_EQ(m.Say(TradeRegister(2, "Shield", "Dented", 350)).size(), 1u);
    // A new entry goes to the end of the list. This reference is good only until the list changes,
    // so the number is copied before the entry is removed.
    const PlayNpcMenus::TradeEntry& own = m.menus.TradeEntries().back();
    EXPECT_EQ(own.poster, "Hero");
    EXPECT_EQ(own.price, 350);
    const std::int16_t number = own.number;
    EXPECT_EQ(m.Say(TradeWithNumber(0x02, 2, 1)), (std::vector<Bytes>{boards::TradeBoardRefused(2, 2, 1)}))
        << "another poster's entry stays";
    EXPECT_EQ(m.Say(TradeWithNumber(0x02, 2, number)).size(), 1u);
    // Three entries, one added and one removed: the refused removal took nothing.
    EXPECT_EQ(countOf(2), 3);

    EXPECT_EQ(m.Say(TradeWithNumber(0x05, 2, 1)), (std::vector<Bytes>{boards::TradeBoardDone(5, 2)}));
    EXPECT_EQ(m.Say(TradeWithNumber(0x05, 2, 3)), (std::vector<Bytes>{boards::TradeBoardRefused(5, 2, 2)}))
        << "Ysolde is not in the zone";
}

// The own character takes the place of an empty line, so the packet keeps its number of lines. The
// list asked for before registering gives the size to compare with.
TEST(PlayNpcMenus, ThePartyBoardListsTheOwnCharacterWhileItSeeks)
{
    Menus m;
    const Bytes others = m.Say({0x4F, 0x03, 0x00, 0x00}).front();
    const std::vector<Bytes> registered = m.Say({0x4F, 0x01});
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_TRUE(m.menus.Seeking());
    // [0x4F][1][1], then the first line is the own character: [u16 4]["Hero"][level 20][u16 101].
    EXPECT_EQ(Bytes(registered[0].begin(), registered[0].begin() + 12),
              (Bytes{0x4F, 0x01, 0x01, 0x04, 0x00, 'H', 'e', 'r', 'o', 20, 101, 0}));
    // An empty line has the same fixed fields as a filled one, so the only growth is the four
    // letters of "Hero".
    EXPECT_EQ(registered[0].size(), others.size() + 4) << "a named line in place of an empty one";
    EXPECT_EQ(m.Say({0x4F, 0x02}).front().size(), others.size());
    EXPECT_FALSE(m.menus.Seeking());
}
