// The test server's trading demo user: it takes a trade asked of it (and no other's), offers potions and
// gold, takes the own offers the bag and gold hold, and completes the trade on the own bag and gold when
// the own character confirms; a cancelled or finished trade completes nothing.
#include "tools/testserver/PlayTrade.h"
#include "tools/testserver/PlayZone.h"

#include "tools/testserver/PlayPackets.h"

#include <gtest/gtest.h>

namespace world = testserver::world;
namespace play = testserver::play;
using testserver::Bytes;
using testserver::PlayTrade;
using testserver::PlayZone;

TEST(PlayTrade, TheDemoUserTradesPotionsAndGoldForTheOwnOffers)
{
    PlayZone zone;
    zone.Enter({});
    const std::uint32_t sword = std::uint32_t(demo::kDemoSword + demo::kDemoFire); // bag slot 2
    const std::uint32_t potion = std::uint32_t(demo::kDemoPotion);

    EXPECT_EQ(zone.Answer(play::TradeRequestFromClient(PlayZone::kFirstMonster, 1)), std::vector<Bytes>{play::TradeAnswer(0)});
    EXPECT_EQ(zone.Answer(play::TradeOfferFromClient(2, sword, 1)), std::vector<Bytes>{play::TradeOfferResult(0)})
        << "no trade yet";
    EXPECT_EQ(zone.Answer(play::TradeRequestFromClient(PlayZone::kDemoUserId, 1)),
              (std::vector<Bytes>{play::TradeAnswer(1), play::TradePartnerOffer(potion, PlayTrade::kPartnerPotions, 100),
                                  play::TradePartnerOffer(play::kGoldItem, PlayTrade::kPartnerGold, 0)}));

    // Offers: what the bag and gold hold, each only once.
    const struct {
        const char* what;
        Bytes offer;
        std::uint8_t result;
    } offers[] = {
        {"the sword of bag slot 2", play::TradeOfferFromClient(2, sword, 1), 1},
        {"the sword again", play::TradeOfferFromClient(2, sword, 1), 0},
        {"another item than the slot holds", play::TradeOfferFromClient(0, sword, 1), 0},
        {"an empty slot", play::TradeOfferFromClient(9, sword, 1), 0},
        {"a slot beyond the bag", play::TradeOfferFromClient(40, sword, 1), 0},
        {"more gold than carried", play::TradeOfferFromClient(255, play::kGoldItem, 6000), 0},
        {"gold", play::TradeOfferFromClient(255, play::kGoldItem, 1000), 1},
        {"more gold on top of it than carried", play::TradeOfferFromClient(255, play::kGoldItem, 4001), 0},
    };
    for (const auto& o : offers)
        EXPECT_EQ(zone.Answer(o.offer), std::vector<Bytes>{play::TradeOfferResult(o.result)}) << o.what;

    // Confirmed: the sword and the gold leave, the potions come into the first free slot.
    const std::uint32_t gold = zone.Gold() - 1000 + PlayTrade::kPartnerGold;
    EXPECT_EQ(zone.Answer(play::TradeConfirmFromClient()),
              (std::vector<Bytes>{play::TradePartnerConfirmed(), play::TradeDone(gold, {{2, potion, 5, 100}})}));
    EXPECT_EQ(zone.Gold(), gold);
    EXPECT_EQ(zone.Bag()[2].itemId, potion);
    EXPECT_EQ(zone.Bag()[2].count, 5);
    EXPECT_EQ(zone.Answer(play::TradeConfirmFromClient()), std::vector<Bytes>{play::TradeFailed(0)}) << "over";

    // A second trade stacks the potions; a cancelled one completes nothing.
    zone.Answer(play::TradeRequestFromClient(PlayZone::kDemoUserId, 1));
    EXPECT_EQ(zone.Answer(play::TradeOfferFromClient(2, potion, 2)), std::vector<Bytes>{play::TradeOfferResult(1)});
    EXPECT_EQ(zone.Answer(play::TradeConfirmFromClient()).back(),
              play::TradeDone(gold + PlayTrade::kPartnerGold, {{2, potion, 8, 100}}));
    zone.Answer(play::TradeRequestFromClient(PlayZone::kDemoUserId, 1));
    zone.Answer(play::TradeOfferFromClient(2, potion, 8));
    EXPECT_TRUE(zone.Answer(play::TradeCancelFromClient()).empty());
    EXPECT_EQ(zone.Answer(play::TradeConfirmFromClient()), std::vector<Bytes>{play::TradeFailed(0)});
    EXPECT_EQ(zone.Bag()[2].count, 8);
}
