// The answers of message boxes in the running program that reach the procedure of play: the party leave,
// the clan invitation's answer, the picked object's event and the trade's request boxes.
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/startup/ShellMessageBoxHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlayAnswers : public MainProcHost {
public:
    PlayAnswers() { m_previous = SetMainProcHost(this); }
    ~PlayAnswers() override { SetMainProcHost(m_previous); }
    void MsgSend_PartyOrForceLeave() override { calls.push_back("leave"); }
    void MsgSend_ClanJoinReply(std::uint8_t answer) override { calls.push_back("clan " + std::to_string(answer)); }
    bool PickedObjectEvent(std::uint16_t& eventNumber) const override
    {
        eventNumber = 1002;
        return picked;
    }
    CSubProcPerTrade* SubProcPerTrade() override { return trade; }

    std::vector<std::string> calls;
    bool picked = true;
    CSubProcPerTrade* trade = nullptr;

private:
    MainProcHost* m_previous = nullptr;
};

} // namespace

TEST(ShellMessageBoxHost, AnswersOfPlayReachTheProcedure)
{
    PlayAnswers play;
    ShellMessageBoxHost host;
    host.PartyOrForceLeave();
    host.ClanJoinReply(1);
    host.ClanJoinReply(0);
    EXPECT_EQ(play.calls, (std::vector<std::string>{"leave", "clan 1", "clan 0"}));

    std::uint16_t event = 0;
    EXPECT_TRUE(host.CurrentEventObject(event));
    EXPECT_EQ(event, 1002);
    play.picked = false;
    EXPECT_FALSE(host.CurrentEventObject(event));

    host.CancelTrade(2); // no trade: nothing
    CSubProcPerTrade trade;
    play.trade = &trade;
    trade.EnterRequestSent(5, "x");
    host.CancelTrade(2);
    EXPECT_EQ(trade.State(), PERTRADE_IDLE) << "the Cancel of the waiting box ends the request";
}
