// The requests of the events window, the clan bank and the power-up store byte for byte, and the test
// server's answers to them: the schedule on its clock, registration, the bank's puts and takes with the
// bag following them, and the store's purchases.
#include "client/net/Packet.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/PlayEventsBankStore.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace testserver;
using namespace testserver::play;

// The first test pins the bytes of each request, and the others send those requests to a Server
// that holds a fixed clock, a small bag, a clan and a duty. PlayEventsBankStore keeps the
// registrations, the bank and the balance between questions, while the bag belongs to the caller
// and is changed in place. Each test can therefore check three things after a request: the
// answers, the server's own state and the bag. The steps within a test build on each other, so
// their order matters.
TEST(WindowStoreRequests, BytesOnTheWire)
{
    // Numbers wider than a byte go out lowest byte first: 110000 is 0x0001ADB0 and becomes B0 AD
    // 01 00.
    const std::pair<Bytes, Bytes> cases[] = {
        {EventListRequest(), {0x7C, 0x01}},
        {EventJoinRequest(4), {0x7C, 0x03, 0x04}},
        {ClanBankOpen(), {0x3C, 0x48, 0x01}},
        {ClanBankPut(27, 0x11223344), {0x3C, 0x48, 0x02, 27, 0x44, 0x33, 0x22, 0x11}},
        {ClanBankTake(95, 110000), {0x3C, 0x48, 0x03, 95, 0xB0, 0xAD, 0x01, 0x00}},
        {PowerUpOpen(), {0x6A, 0x01}},
        {PowerUpClose(), {0x6A, 0x02}},
        {PowerUpBuy(0xFFFE), {0x6A, 0x03, 0xFE, 0xFF}},
    };
    for (const auto& [built, bytes] : cases)
        EXPECT_EQ(built, bytes);
}

struct Server {
    Server()
    {
        // tm_year counts from 1900 and tm_mon from 0, so month 11 is December.
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 18; // a Friday
        t.tm_hour = 10;
        t.tm_min = 7;
        t.tm_sec = 30;
        // With -1, mktime works out for itself whether summer time applies, so the local hour
        // stays 10.
        t.tm_isdst = -1;
        now = std::mktime(&t);
        s.Enter(now);
        // Slots 0 and 1 are taken, which makes slot 2 the first free one; the purchase test counts
        // on that.
        bag[0] = {std::uint32_t(demo::kDemoBow), 50, 1};
        bag[1] = {std::uint32_t(demo::kDemoTrousers), 40, 1};
    }
    std::vector<Bytes> Ask(const Bytes& payload) { return s.Answer(payload, now, {bag, clan, duty}); }

    PlayEventsBankStore s;
    std::time_t now = 0;
    PlayEventsBankStore::Bag bag{};
    std::int16_t clan = 900;
    std::uint8_t duty = 1;
};

// The result byte of a clan bank reply: [0x3C][0x48][action][result]...
std::uint8_t BankResult(const std::vector<Bytes>& answers)
{
    // A missing or short answer gives 0xFF, which no check expects, so the test fails instead of
    // reading past the end.
    return answers.empty() || answers[0].size() < 4 ? 0xFF : answers[0][3];
}

TEST(PlayEventsBankStore, TheScheduleOnTheServersClockAndRegistration)
{
    Server w;
    const std::vector<Bytes> list = w.Ask(EventListRequest());
    ASSERT_EQ(list.size(), 1u);
    Packet in(list[0].data(), list[0].size());
    EXPECT_EQ(in.ReadUInt8(), 0x7C);
    EXPECT_EQ(in.ReadUInt8(), 1);
    // The weekday counts from Sunday as 0, as in tm_wday.
    EXPECT_EQ(in.ReadUInt8(), 5) << "Friday";
    EXPECT_EQ(in.ReadUInt8(), 10);
    EXPECT_EQ(in.ReadUInt8(), 7);
    EXPECT_EQ(in.ReadUInt8(), 30);
    EXPECT_EQ(in.ReadUInt8(), 2) << "two events";
    EXPECT_EQ(in.ReadUInt8(), PlayEventsBankStore::kOpenEvent);
    EXPECT_EQ(in.ReadUInt8(), 2) << "open";

    // The same request both registers and cancels: result 6 with the event in Registered, then 8
    // on the second press. An event that is not open yet and an unknown one both get 2.
    EXPECT_EQ(w.Ask(EventJoinRequest(PlayEventsBankStore::kOpenEvent)),
              std::vector<Bytes>{EventJoinResult(PlayEventsBankStore::kOpenEvent, 6)});
    EXPECT_EQ(w.s.Registered().count(PlayEventsBankStore::kOpenEvent), 1u);
    EXPECT_EQ(w.Ask(EventJoinRequest(PlayEventsBankStore::kOpenEvent)),
              std::vector<Bytes>{EventJoinResult(PlayEventsBankStore::kOpenEvent, 8)})
        << "a second press cancels";
    EXPECT_EQ(w.Ask(EventJoinRequest(PlayEventsBankStore::kSoonEvent)),
              std::vector<Bytes>{EventJoinResult(PlayEventsBankStore::kSoonEvent, 2)});
    EXPECT_EQ(w.Ask(EventJoinRequest(77)), std::vector<Bytes>{EventJoinResult(77, 2)});
    // The first byte alone does not decide: 0x3C with another second byte is left to others.
    EXPECT_FALSE(PlayEventsBankStore::Takes({0x3C, 0x47}));
    EXPECT_TRUE(PlayEventsBankStore::Takes({0x3C, 0x48, 0x01}));
}

TEST(PlayEventsBankStore, TheBankTakesAndGivesBackThroughTheBag)
{
    Server w;
    const auto open = w.Ask(ClanBankOpen());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0][4], 1) << "the chief may take";
    EXPECT_EQ(w.s.Bank().size(), 3u);

    // A put moves the whole bag entry into the first free slot and empties the bag slot.
    const auto put = w.Ask(ClanBankPut(1, std::uint32_t(demo::kDemoTrousers)));
    ASSERT_EQ(put.size(), 2u);
    EXPECT_EQ(put[0][2], 2);
    EXPECT_EQ(BankResult(put), 1) << "done";
    EXPECT_EQ(w.s.Bank().at(1).itemId, std::uint32_t(demo::kDemoTrousers)) << "the first free slot";
    EXPECT_EQ(w.s.Bank().at(1).durability, 40);
    EXPECT_EQ(put[1], world::ItemCountChange({{1, 1, std::uint32_t(demo::kDemoTrousers), 0, 0, 0}}));
    EXPECT_EQ(w.bag[1].itemId, 0u);
    EXPECT_EQ(BankResult(w.Ask(ClanBankPut(1, std::uint32_t(demo::kDemoTrousers)))), 6)
        << "the bag slot no longer holds it";

    // A take gives the item into the first empty bag slot.
    const auto take = w.Ask(ClanBankTake(0, std::uint32_t(demo::kDemoSword)));
    ASSERT_EQ(take.size(), 2u);
    EXPECT_EQ(BankResult(take), 1);
    EXPECT_EQ(w.s.Bank().count(0), 0u);
    EXPECT_EQ(take[1], world::ItemCountChange({{1, 1, std::uint32_t(demo::kDemoSword), 1, 0, 100}}));
    EXPECT_EQ(w.bag[1].itemId, std::uint32_t(demo::kDemoSword));
    EXPECT_EQ(BankResult(w.Ask(ClanBankTake(0, std::uint32_t(demo::kDemoSword)))), 9) << "nothing there any more";

    // A full bag takes nothing; a plain member may not take; outside a clan there is no bank.
    for (auto& s : w.bag)
        if (s.itemId == 0)
            s = {std::uint32_t(demo::kDemoBoots), 1, 1};
    // Each empty slot was filled just before, so the take fails for want of room, with result 5.
    EXPECT_EQ(BankResult(w.Ask(ClanBankTake(5, std::uint32_t(demo::kDemoShield + demo::kDemoPlus8)))), 5);
    // The bag is still full, yet the result turns from 5 to 3: the right to take is checked before
    // the room.
    w.duty = 5;
    const auto refused = w.Ask(ClanBankTake(5, std::uint32_t(demo::kDemoShield + demo::kDemoPlus8)));
    EXPECT_EQ(BankResult(refused), 3);
    EXPECT_EQ(refused[0][4], 0) << "a member may not take";
    // Neither refusal may have removed the item from the bank.
    EXPECT_EQ(w.s.Bank().count(5), 1u);
    w.clan = 0;
    EXPECT_EQ(w.Ask(ClanBankOpen()), std::vector<Bytes>{ClanBankReply(1, 2, false, {})});
}

TEST(PlayEventsBankStore, TheStoreSellsWhatTheBalancePaysIntoTheBag)
{
    Server w;
    ASSERT_EQ(w.Ask(PowerUpOpen()).size(), 1u);
    EXPECT_TRUE(w.Ask(PowerUpClose()).empty());
    // The balance of 5000 does not cover this item. Result 2 leaves the balance and the bag as
    // they were, so the next purchase starts from the same state.
    EXPECT_EQ(w.Ask(PowerUpBuy(4)), std::vector<Bytes>{PowerUpResult(2, 5000, std::uint32_t(demo::kDemoBow))});
    // The price is 5000 - 3800 = 1200. The answers come in a fixed order: the result, the new
    // balance, then the item in bag slot 2.
    const auto bought = w.Ask(PowerUpBuy(1));
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(bought[0], PowerUpResult(1, 3800, std::uint32_t(demo::kDemoLongCoat)));
    EXPECT_EQ(bought[1], PowerUpBalance(3800));
    EXPECT_EQ(bought[2], world::ItemCountChange({{1, 2, std::uint32_t(demo::kDemoLongCoat), 1, 0, 100}}));
    EXPECT_EQ(w.s.Balance(), 3800u);
    EXPECT_EQ(w.bag[2].itemId, std::uint32_t(demo::kDemoLongCoat));

    for (auto& s : w.bag)
        if (s.itemId == 0)
            s = {std::uint32_t(demo::kDemoBoots), 1, 1};
    EXPECT_EQ(w.Ask(PowerUpBuy(3)), std::vector<Bytes>{PowerUpResult(3, 3800, std::uint32_t(demo::kDemoBoots))})
        << "no room in the bag";
    // A purchase that finds no room must not cost anything.
    EXPECT_EQ(w.s.Balance(), 3800u);
}

} // namespace
