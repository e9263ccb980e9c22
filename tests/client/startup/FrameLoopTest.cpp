/*
 * Checks the order in which the frame loop starts, updates, draws and ends procedures. Recorder
 * objects write their calls into the shared g_calls, and the tests compare that list as a whole,
 * so a missing or extra call fails as well as a wrong order. ProcActiveSet just asks for a switch;
 * the next RunFrame carries it out, and RunFrame returns true when the frame was drawn.
 */
#include "client/procedures/CGameProcedure.h"
#include "client/procedures/GameReconnect.h"
#include "client/startup/FrameLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// A procedure that records its life cycle and can ask for switches while it ticks.
class Recorder : public CGameProcedure {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void Init() override { g_calls.push_back(m_name + ".Init"); }
    void Release() override { g_calls.push_back(m_name + ".Release"); }
    void Tick() override
    {
        g_calls.push_back(m_name + ".Tick");
        if (onTick)
            onTick();
    }
    void Render() override { g_calls.push_back(m_name + ".Render"); }
    std::function<void()> onTick;

private:
    std::string m_name;
};

struct FrameLoopTest : ::testing::Test {
    void SetUp() override
    {
        g_calls.clear();
        // Both are globals that the tests point at procedures on their own stack, so they are
        // cleared before and after a test.
        ActiveProcedure = PreviousProcedure = nullptr;
    }
    void TearDown() override { ActiveProcedure = PreviousProcedure = nullptr; }
};

} // namespace

TEST_F(FrameLoopTest, ASwitchDuringTickSkipsRenderAndHappensNextFrame)
{
    Recorder a("A"), b("B");
    FrameLoop loop;
    CGameProcedure::ProcActiveSet(&a);
    EXPECT_TRUE(loop.RunFrame());
    a.onTick = [&] { CGameProcedure::ProcActiveSet(&b); };
    // A asks for B in the middle of its tick, so this frame ends after A.Tick without a Render;
    // A.Release and B.Init wait for the next frame.
    EXPECT_FALSE(loop.RunFrame());
    a.onTick = nullptr;
    EXPECT_TRUE(loop.RunFrame());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Init", "A.Tick", "A.Render", "A.Tick", "A.Release", "B.Init",
                                                 "B.Tick", "B.Render"}));
}

TEST_F(FrameLoopTest, TwoSwitchesInOneFrameReleaseTheProcedureThatRan)
{
    Recorder a("A"), b("B"), c("C");
    FrameLoop loop;
    CGameProcedure::ProcActiveSet(&a);
    loop.RunFrame();
    a.onTick = [&] {
        CGameProcedure::ProcActiveSet(&b);
        CGameProcedure::ProcActiveSet(&c);
    };
    loop.RunFrame();
    a.onTick = nullptr;
    g_calls.clear();
    loop.RunFrame();
    // B was asked for and replaced within one tick, so it gets neither Init nor Release; A, which
    // did run, is the one released.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Release", "C.Init", "C.Tick", "C.Render"}));
    EXPECT_EQ(loop.Running(), &c);
}

TEST_F(FrameLoopTest, NoActiveProcedureRunsNothing)
{
    FrameLoop loop;
    EXPECT_FALSE(loop.RunFrame());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FrameLoopTest, AReconnectStepsBeforeTheProcedureAndEndsWhenItsWaitIsOver)
{
    double now = 0.0;
    GameReconnect::Clock = [&] { return now; };
    Recorder a("A");
    FrameLoop loop;
    CGameProcedure::ProcActiveSet(&a);
    std::vector<int> outcome;
    GameReconnect::Start("127.0.0.1", 1, 2.0, [&](int error) {
        outcome.push_back(error);
        g_calls.push_back("reconnect ended");
    });
    EXPECT_TRUE(loop.RunFrame()) << "the frame is drawn while the reconnect waits";
    EXPECT_TRUE(outcome.empty());
    // The wait was 2.0 seconds from time 0, so 2.5 is past its end.
    now = 2.5;
    g_calls.clear();
    loop.RunFrame();
    // Without a game socket there is nothing to connect: the reconnect ends, before the frame's update.
    ASSERT_EQ(outcome, std::vector<int>{-1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"reconnect ended", "A.Tick", "A.Render"}));
    EXPECT_FALSE(GameReconnect::Running());
    // The clock lambda refers to the local `now`, so it must not stay installed after this test.
    GameReconnect::Clock = nullptr;
}
