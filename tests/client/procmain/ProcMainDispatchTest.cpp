// The packet switch of play: which opcodes it takes, bundles, the short handlers and the overrides of the
// reconnection after a server change.
#include "R4Base/eng/CGameEng.h"
#include "client/net/Packet.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "tests/client/procmain/PlayWorld.h"
#include "tests/support/ReconnectDriver.h"
#include "tools/testserver/ProcMainPackets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Each test builds a PlayWorld and a procedure, hands raw payloads to ProcessPacket through
// Dispatch, and then reads what happened from the recording host, the world's call log, the
// captured log lines or the fields of the own character. SetUp only loads zone 210 through the
// world manager and does not run the procedure's own InitZone, so a test that needs a zone
// properly entered calls that first.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcMain = &proc;
        ActiveProcedure = &proc;
        ASSERT_TRUE(world.worldManager.InitWorld(210));
        // Whatever loading the zone wrote is dropped, so a test can compare the whole log with the
        // calls of its own packets.
        world.worldLog.clear();
        world.log.Clear();
    }
    bool Dispatch(const Bytes& bytes)
    {
        Packet packet(bytes.data(), bytes.size());
        return proc.ProcessPacket(packet);
    }

    // Declared before proc: the globals of play are set before the procedure is built, and the
    // procedure is destroyed while they still point to living objects.
    PlayWorld world;
    CGameProcMain proc;
};

// The opcodes of play the switch takes (an empty body each; the quest start is taken only with result 1).
const std::set<int> kPlayOpcodes = {0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x10, 0x11, 0x12, 0x13, 0x14,
                                    0x15, 0x16, 0x17, 0x18, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x21, 0x22, 0x23,
                                    0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32,
                                    0x33, 0x34, 0x35, 0x36, 0x38, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x44, 0x45,
                                    0x49, 0x4A, 0x4B, 0x4E, 0x4F, 0x50, 0x54, 0x55, 0x56, 0x5B, 0x5E, 0x5F, 0x69,
                                    0x6A, 0x7C, 0x7D, 0x7E, 0xFE};
// Taken by the base before the switch (and with effects of their own: reconnects, selections).
const std::set<int> kBaseOpcodes = {0x01, 0x04, 0x2B, 0x42, 0x46};

} // namespace

TEST_F(DispatchTest, EveryOpcodeOfPlayIsTakenAndEveryOtherIsReported)
{
    // Each body is the opcode alone, so every handler also runs here with all its fields absent.
    // One procedure serves the whole loop, so the effects of earlier opcodes are still in place
    // for later ones.
    for (int op = 0; op < 256; ++op) {
        if (kBaseOpcodes.count(op))
            continue;
        EXPECT_EQ(Dispatch({std::uint8_t(op)}), kPlayOpcodes.count(op) == 1) << "opcode 0x" << std::hex << op;
    }
    // A packet of no bytes has no opcode to switch on and must come back as not taken.
    Packet empty;
    EXPECT_FALSE(proc.ProcessPacket(empty));
}

TEST_F(DispatchTest, QuestStartIsTakenOnlyWhenStarted)
{
    EXPECT_TRUE(Dispatch(play::QuestStart(77, 1)));
    EXPECT_FALSE(Dispatch(play::QuestStart(78, 0)));
    EXPECT_EQ(world.Messages(), std::vector<std::string>{"You have started quest: 77"});
}

// Each case gives a bundle and the lines its inner count queries print, so the lines show both
// which inner packets ran and in what order.
TEST_F(DispatchTest, BundlesDispatchTheirPacketsInOrderAndStopAtTheirEnd)
{
    struct Case {
        const char* name;
        Bytes bundle;
        std::vector<std::string> lines;
    };
    const Bytes one = play::CountQuery(1), two = play::CountQuery(2), three = play::CountQuery(3);
    // The first inner length lies in bytes 3 and 4, after the opcode and the two bytes of the end
    // offset. Clearing both makes the walk meet a length of 0.
    Bytes zeroLength = play::Bundle({one});
    zeroLength[3] = zeroLength[4] = 0;
    // The end offset counts from the start of the bundle. An end of 3 stops at the first length,
    // and an end of 8 leaves room for the header, one length and the three bytes of a count query,
    // so only "t2101 1" appears.
    const Case cases[] = {
        {"two in order", play::Bundle({one, two}), {"t2101 1", "t2101 2"}},
        {"end at the first length", play::Bundle({one}, 3), {}},
        {"first length 0", zeroLength, {}},
        {"end before the second", play::Bundle({one, two}, 8), {"t2101 1"}},
        {"a length not below end", play::Bundle({play::DebugText("abcdef")}, 8), {}},
        {"nested", play::Bundle({one, play::Bundle({two, three})}), {"t2101 1", "t2101 2", "t2101 3"}},
        {"compressed inside", play::Bundle({testserver::TestServer::Compressed(two)}), {"t2101 2"}},
        {"a length past the bytes", play::Bundle({one, play::OverrunningBundle(two, 40)}), {"t2101 1"}},
        {"eight deep", play::NestedBundle(one, 8), {"t2101 1"}},
        {"nine deep", play::NestedBundle(one, 9), {}},
    };
    for (const Case& c : cases) {
        world.host.messages.clear();
        // The bundle itself counts as taken even when nothing inside it is dispatched.
        EXPECT_TRUE(Dispatch(c.bundle)) << c.name;
        EXPECT_EQ(world.Messages(), c.lines) << c.name;
    }
    // Only the messages are cleared between the cases, so the log still holds the lines of the
    // nine deep and the overrunning bundle here.
    EXPECT_TRUE(world.log.Contains("bundle nested deeper than 8"));
    EXPECT_TRUE(world.log.Contains("runs past the bundle"));
}

TEST_F(DispatchTest, GameStartIsAnswered)
{
    EXPECT_TRUE(Dispatch(play::GameStart()));
    // The answer shares opcode 0x0D with the request that follows an accepted selection; the
    // second byte tells them apart, 2 here and 1 there.
    EXPECT_EQ(world.host.sent, (std::vector<Bytes>{{0x0D, 0x02}}));
}

TEST_F(DispatchTest, TimeAndWeatherGoToTheWorldAndTheViewDistance)
{
    // The month of -1 must reach the world unchanged: the handler does not correct the date.
    Dispatch(play::Time(2024, -1, 3, 14, 30));
    EXPECT_EQ(world.worldLog, std::vector<std::string>{"time 2024 -1 3 14 30"});
    struct Case {
        std::uint8_t kind;
        std::optional<std::int16_t> amount;
        std::string call;
        float factor;
    };
    // The amount is held to 20 to 100 before use, so 150 acts as 100, and 5 or a missing amount as
    // 20. Kind 1 takes up to half of the view distance (100 gives 0.5, 20 gives 0.9), kinds 2 and
    // 3 up to three quarters (20 gives 0.85), and kind 7 leaves it whole.
    const Case cases[] = {{1, 100, "weather 1 100", 0.5f}, {2, 100, "weather 2 100", 0.25f},
                          {3, 20, "weather 3 20", 0.85f},  {7, 60, "weather 7 60", 1.0f},
                          {1, 150, "weather 1 100", 0.5f}, {1, 5, "weather 1 20", 0.9f},
                          {2, std::nullopt, "weather 2 20", 0.85f}};
    for (const Case& c : cases) {
        world.worldLog.clear();
        Dispatch(play::Weather(c.kind, c.amount));
        EXPECT_EQ(world.worldLog, std::vector<std::string>{c.call});
        EXPECT_FLOAT_EQ(world.engine.FarTarget(), c.factor) << c.call;
    }
}

TEST_F(DispatchTest, OwnValuesChangeWithTheirLines)
{
    world.me.m_iHP = 100;
    // The character already has 100, so this report changes nothing and prints no line. The next
    // two print the differences: 100 to 70 is a loss of 30, 70 to 90 a gain of 20.
    Dispatch(play::MyInfoHP(200, 100));
    Dispatch(play::MyInfoHP(200, 70));
    Dispatch(play::MyInfoHP(210, 90));
    EXPECT_EQ(world.me.m_iHPMax, 210);
    EXPECT_EQ(world.me.m_iHP, 90);
    // This opcode carries no value: it sets the health to 0 and prints the 90 that were left as a
    // loss.
    Dispatch({0x17});
    EXPECT_EQ(world.me.m_iHP, 0);

    world.me.m_eClass = 102; // class group 1: the second pair of texts
    world.me.m_iMSP = 50;
    Dispatch(play::MyInfoMP(100, 40));
    world.me.m_eClass = 103; // class group 2
    Dispatch(play::MyInfoMP(100, 45));
    world.me.m_eClass = 255; // no group
    Dispatch(play::MyInfoMP(100, 30));
    EXPECT_EQ(world.me.m_iMSP, 30);

    // Losses are red and gains blue. The class picks the pair of texts for the second value: group
    // 1 loses with 3014, while group 2 gains with 3011 and a class without a group loses with
    // 3012, both from the first pair.
    EXPECT_EQ(world.host.messages,
              (std::vector<std::pair<std::string, std::uint32_t>>{{"t3009 30", 0xFFFF3B3B},
                                                                  {"t3010 20", 0xFF6565FF},
                                                                  {"t3009 90", 0xFFFF3B3B},
                                                                  {"t3014 10", 0xFFFF3B3B},
                                                                  {"t3011 5", 0xFF6565FF},
                                                                  {"t3012 15", 0xFFFF3B3B}}));
}

TEST_F(DispatchTest, ExperienceLinesWaitForTheFirstReportAfterALevelChange)
{
    world.me.m_iLevel = 10;
    // Equal to the current level, so the first report is compared with the old experience and
    // prints its line.
    world.me.m_iLevelAtExp = 10;
    world.me.m_iExp = 1000;
    Dispatch(play::MyInfoExp(1500));
    Dispatch(play::MyInfoExp(1200)); // a death penalty
    world.me.m_iLevel = 11;         // a level change came in between
    // The level no longer matches the one of the last report, so the jump from 1200 to 1800 is
    // stored without a line. The next report is measured from 1800 and prints 100.
    Dispatch(play::MyInfoExp(1800));
    Dispatch(play::MyInfoExp(1900));
    // An unchanged value prints nothing, unlike an unchanged realm point report.
    Dispatch(play::MyInfoExp(1900));
    EXPECT_EQ(world.Messages(), (std::vector<std::string>{"t3007 500", "t3008 300", "t3007 100"}));
    EXPECT_EQ(world.me.m_iExp, 1900);
}

TEST_F(DispatchTest, RealmPointsShowTheirChangeAndOtherSubsAreLogged)
{
    world.me.m_iRealmPoint = 100;
    Dispatch(play::RealmPoint(150, 9));
    Dispatch(play::RealmPoint(150, 9));
    Dispatch(play::RealmPoint(120, 9));
    EXPECT_EQ(world.me.m_iRealmPoint, 120u);
    EXPECT_EQ(world.me.m_iRealmPointMonthly, 9u);
    // Only a rise takes text 6100. The repeated 150 is no rise, so it prints the loss text with 0,
    // and 150 to 120 prints 30.
    EXPECT_EQ(world.host.messages, (std::vector<std::pair<std::string, std::uint32_t>>{
                                       {"t6100 50", 0xFFA2A0C8}, {"t6104 0", 0xFFFF3B3B}, {"t6104 30", 0xFFFF3B3B}}));
    Dispatch(play::RealmPointSub(2, 42));
    // With no byte after the opcode the sub opcode reads as 0, which goes to the log as unhandled.
    Dispatch({0x2A});
    EXPECT_TRUE(world.log.Has("Got manner update packet but didn't update UI since there is no manner feature. "
                              "New Manner: 42."));
    EXPECT_TRUE(world.log.Has("Unhandled MsgRecv_MyInfo_RealmPoint subOpcode: 0x00."));
}

// A text length below 0 gives an empty text. A length past the end gives that many zero bytes and
// none of the real characters, so 30 for "hi" prints 30 zeros.
TEST_F(DispatchTest, NamesAndTextsWhoseLengthsLieReadSafely)
{
    Dispatch(play::ChatSelectTarget("Bob"));
    Dispatch(play::ChatSelectTarget(""));
    Dispatch(play::ChatSelectTarget("Al", -5));
    Dispatch(play::ChatSelectTarget("Al", 4)); // runs past the end: four zero bytes, still a name
    Dispatch(play::DebugText("hello"));
    Dispatch(play::DebugText("hi", 30));
    Dispatch(play::DebugText("hi", -1));
    Dispatch(play::CountQuery(-3));
    EXPECT_EQ(world.Messages(), (std::vector<std::string>{"Bob t1102", " t1101", " t1101",
                                                          std::string(4, '\0') + " t1102", "DEBUG: hello",
                                                          "DEBUG: " + std::string(30, '\0'), "DEBUG: ", "t2101 -3"}));
}

TEST_F(DispatchTest, ZoneAbilitiesAreKeptOnTheOwnCharacter)
{
    // 513 is 0x0201, so both bytes of the value must be read, the low one first.
    Dispatch(play::ZoneAbility(1, 3, 1, 513));
    EXPECT_EQ(world.me.m_byZoneTradeOtherNation, 1);
    EXPECT_EQ(world.me.m_byZoneRule, 3);
    EXPECT_EQ(world.me.m_byZoneChatOtherNation, 1);
    EXPECT_EQ(world.me.m_wZoneAbilityValue, 513);
    // Another sub opcode must leave the stored abilities alone; a wrongly applied body would turn
    // the rule from 3 into 9.
    Dispatch({0x5E, 0x02, 9, 9, 9});
    EXPECT_EQ(world.me.m_byZoneRule, 3);
}

TEST_F(DispatchTest, AWarpStandsTheCharacterOnTheHigherSurfaceWithTheNationsEffect)
{
    // The ground rises with x and the object surface covers 400 to 600 on both axes, so the two
    // warps have different winners.
    world.World()->ground = [](float x, float) { return x / 100.0f; };
    world.World()->shapeFrom = 400;
    world.World()->shapeTo = 600;
    world.World()->shapeHeight = 9.0f;
    // Positions travel in tenths, so 5000 is 500. The ground there is 5 and the surface 9, so the
    // character stands at 9; at 200, outside the square, only the ground of 2 counts.
    Dispatch(play::Warp(5000, 5000));
    EXPECT_EQ(world.me.Position(), (__Vector3{500, 9, 500}));
    Dispatch(play::Warp(2000, 3000));
    EXPECT_EQ(world.me.Position(), (__Vector3{200, 2, 300}));
    world.me.m_eNation = 2;
    Dispatch(play::Warp(2000, 3000));
    ASSERT_EQ(world.host.aimed.size(), 3u);
    // The effect runs from the own character, id 7, to itself. Nation 1 gets 10046 and nation 2
    // gets 10047.
    EXPECT_EQ(world.host.aimed[0], (RecordingPlayerHost::Aimed{7, -1, 10046, 7, -1, 0, -1}));
    EXPECT_EQ(world.host.aimed[2].fxId, 10047);
}

TEST_F(DispatchTest, AfterAServerChangeTheVersionAnswerSelectsTheCharacterAgain)
{
    world.me.m_szName = "Alpha";
    AccountID = "tester";
    world.me.m_iZone = 210;
    EXPECT_TRUE(Dispatch(play::VersionReply(1298)));
    // The answer goes through a real socket to the test server, so it has to be awaited before it
    // can be read.
    ASSERT_TRUE(world.server.WaitForPackets(1));
    const auto received = world.server.ReceivedPackets();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload[0], 0x04);
    EXPECT_EQ(received[0].payload.back(), 210 % 256);
    // The account name is a global that PlayWorld does not reset, so it would leak into later
    // tests.
    AccountID.clear();
}

TEST_F(DispatchTest, AnAcceptedSelectionEntersTheZoneAndStartsTheGame)
{
    // Dead in an outdoor zone 1000 wide: the revival does not hold the new zone's place to the old map.
    ASSERT_TRUE(proc.InitZone(210, {10, 0, 10}));
    // Entering zone 210 sends packets and may play effects of its own; they are dropped so that
    // the checks below see only the selection.
    world.host.sent.clear();
    world.host.aimed.clear();
    world.me.m_eState = PSA_DEAD;
    // The zone is sent divided by ten and the place in tenths: 51 becomes zone 510, 15000 becomes
    // x 1500 and 400 becomes z 40.
    EXPECT_TRUE(Dispatch(play::CharacterSelectReply(1, 51, 15000, 400, 20)));
    EXPECT_EQ(world.worldManager.IsIndoor(), true);
    EXPECT_EQ(world.me.m_iZone, 510);
    EXPECT_EQ(world.me.Position().x, 1500.0f);
    EXPECT_EQ(world.me.Position().z, 40.0f);
    EXPECT_EQ(world.Sent(0x0D), (std::vector<Bytes>{{0x0D, 0x01}}));
    EXPECT_TRUE(world.log.Has("Receive Regeneration"));
    ASSERT_FALSE(world.host.aimed.empty());
    EXPECT_EQ(world.host.aimed.front().fxId, 10020);
    EXPECT_EQ(proc.m_iZoneReady, 1);
}

TEST_F(DispatchTest, ARefusedSelectionLeavesPlayForTheCharacterListWithoutStartingTheGame)
{
    CGameProcCharacterSelect select;
    ProcCharacterSelect = &select;
    // Leaving play starts a reconnection that the driver brings to its end; only then is the
    // character list the active procedure.
    ReconnectDriver reconnect;
    EXPECT_TRUE(Dispatch(play::CharacterSelectReply(0, 0, 0, 0, 0)));
    EXPECT_TRUE(world.Sent(0x0D).empty());
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_TRUE(ReLogInPending);
    ASSERT_NE(world.boxes.Find("t6066"), nullptr);
    // The flag is global and would otherwise still be set for the next test.
    ReLogInPending = false;
}

TEST_F(DispatchTest, ASelectionIntoAnUnknownZoneStopsPlayAndLeavesForTheCharacterList)
{
    CGameProcCharacterSelect select;
    ProcCharacterSelect = &select;
    proc.InitZone(210, {10, 0, 10});
    CR4WorldBase* before = world.worldManager.World();
    world.me.m_eState = PSA_DEAD;
    world.host.sent.clear();
    world.host.aimed.clear();
    EXPECT_TRUE(Dispatch(play::CharacterSelectReply(1, 77, 300, 400, 20)));
    // The unknown zone 770 must change neither the loaded world nor the character's zone number.
    // Only the ready flag drops, which stops the updates of play.
    EXPECT_EQ(world.worldManager.World(), before);
    EXPECT_EQ(world.me.m_iZone, 210);
    EXPECT_EQ(proc.m_iZoneReady, 0);
    EXPECT_TRUE(world.Sent(0x0D).empty());
    EXPECT_TRUE(world.host.aimed.empty()) << "no revival for a zone that is not entered";
    EXPECT_FALSE(world.log.Has("Receive Regeneration"));
    EXPECT_TRUE(world.log.Has("can't find zone data. (zone : 770)"));
    ReconnectDriver reconnect;
    // The handler only notes that play must be left; the leaving itself starts with the next
    // update.
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_NE(world.boxes.Find("The game data holds no zone 770: the zone cannot be entered."), nullptr);
    ReLogInPending = false;
}

TEST_F(DispatchTest, OwnValuesReachTheStateBarAndTheChatMode)
{
    // The experience packet carries only the current value, so the bar's maximum comes from this
    // field.
    world.me.m_iExpNext = 5000;
    Dispatch(play::MyInfoHP(300, 120));
    Dispatch(play::MyInfoMP(90, 45));
    Dispatch(play::MyInfoExp(777));
    const CUIStateBar& bar = *proc.m_pUIStateBarAndMiniMap;
    EXPECT_EQ(bar.HP().current, 120);
    EXPECT_EQ(bar.HP().maximum, 300);
    EXPECT_EQ(bar.MSP().current, 45);
    EXPECT_EQ(bar.Exp().current, 777);
    EXPECT_EQ(bar.Exp().maximum, 5000);
    Dispatch(play::ChatSelectTarget("Bob"));
    EXPECT_EQ(proc.m_pUIChatDlg->ChatMode(), ChatPrivate);
    // An empty name means that no partner was found, and the chat falls back from private to
    // normal.
    Dispatch(play::ChatSelectTarget(""));
    EXPECT_EQ(proc.m_pUIChatDlg->ChatMode(), ChatNormal);
    proc.m_pUITargetBar->SetVisible(true);
    Dispatch({0x12});
    EXPECT_FALSE(proc.m_pUITargetBar->IsVisible());
}
