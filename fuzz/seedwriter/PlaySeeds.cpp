// Seeds of the play-packet target (fuzz_play_packets): runs of length-prefixed packets as the server sends
// them (from the test server's builders), with the user's own steps between them, that walk a trade
// through its states and keep skills in flight.
#include "fuzz/seedwriter/SeedFolder.h"
#include "tools/testserver/PlayPackets.h"

#include <string>
#include <vector>

namespace play = testserver::play;

namespace {

// One packet of a run: its length, then its bytes.
std::string Framed(const std::vector<std::uint8_t>& packet)
{
    return std::string(1, char(packet.size())) + std::string(packet.begin(), packet.end());
}
// A user step of the target: 0xFE and the action byte.
std::string Action(std::uint8_t action) { return Framed({0xFE, action}); }

} // namespace

void WritePlaySeeds(const SeedFolder& out)
{
    const std::string target = "fuzz_play_packets";
    constexpr std::int16_t own = 1, user = 20, npc = 30;
    out.Write(target, "trade_done",
              Framed(play::TradeRequest(user)) + Action(0) + Framed(play::TradePartnerOffer(200000, 5, 10))
                  + Framed(play::TradePartnerOffer(play::kGoldItem, 40, 0)) + Action(2) + Action(3)
                  + Framed(play::TradeOfferResult(0)) + Action(4) + Framed(play::TradePartnerConfirmed())
                  + Framed(play::TradeDone(900, {{0, 200000, 5, 10}, {27, 300000, 2, 3}, {30, 100000, 1, 0}})));
    out.Write(target, "trade_broken_off",
              Action(5) + Framed(play::TradeAnswer(1)) + Framed(play::TradePartnerOffer(100000, 1, 0))
                  + Framed(play::TradeFailed()) + Framed(play::TradeRequest(user)) + Framed(play::TradeAnswer(7))
                  + Framed(play::TradePartnerCancelled()));
    out.Write(target, "trade_short_result", Framed(play::TradeRequest(user)) + Action(0)
                                                + Framed(play::TradeDone(10, {{1, 300000, 1, 1}}, std::int16_t(30000))));
    out.Write(target, "skills_of_others",
              Framed(play::SkillCasting(2, npc, own)) + Framed(play::SkillCasting(4, user, own))
                  + Framed(play::SkillFlying(4, user, own, 1, 0, 2, 3)) + Framed(play::SkillFlying(7, user, -1, 0, 0, 0, 5))
                  + Framed(play::SkillEffecting(1, user, own)) + Framed(play::SkillEffecting(5, user, -1, 4, 0, 4))
                  + Framed(play::SkillFail(2, npc, own, -101, 0, 1, 0, 1)) + Framed(play::SkillFail(6, user, own, -102)));
    out.Write(target, "buffs_and_own_casts",
              Framed(play::SkillEffecting(3, own, own)) + Framed(play::SkillEffecting(4, own, own))
                  + Framed(play::SkillEffecting(8, user, own)) + Framed(play::SkillEffecting(6, user, own))
                  + Framed(play::SkillBuffEnd(3)) + Framed(play::SkillBuffEnd(200)) + Action(6 + 8 * 5) + Action(7)
                  + Action(7) + Framed(play::SkillFail(6, own, own, -104)) + Framed(play::SkillFail(6, own, user, -100)));
}
