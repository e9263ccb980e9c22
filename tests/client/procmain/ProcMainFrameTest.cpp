// The frame of play: what the update does and when it waits, its characters, timers, delayed exit and
// half turn; what the render draws in which order.
#include "R4Base/camera/__CameraData.h"
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/tables/GameTableColumns.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/hud/PartyMember.h"
#include "client/net/Packet.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "tests/client/procmain/PlayWorld.h"
#include "tests/support/ReconnectDriver.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/shape/CR4SPart.h"
#include "R4Base/shape/CR4Shape.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/MeshWriter.h"
#include "tools/fixtures/ShapeWriter.h"
#include "tools/fixtures/TableRecords.h"
#include "tools/testserver/ProcMainPackets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Each test starts with zone 210 entered through the procedure's own InitZone, then moves time by
// hand with Frame and checks what the update sent, printed or changed. The character list
// procedure is registered because leaving play hands over to it, and the request to quit the
// program is caught in a vector instead of ending the test run.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcMain = &proc;
        ActiveProcedure = &proc;
        ProcCharacterSelect = &select;
        ASSERT_TRUE(proc.InitZone(210, {100, 0, 100}));
        // Entering the zone sends packets and calls the world, so both records start empty for the
        // test.
        world.host.sent.clear();
        world.worldLog.clear();
        CGameProcMain::PostQuit = [this](int code) { quits.push_back(code); };
    }
    // The hook is static and holds a pointer to this fixture, so it must go before the fixture
    // does.
    void TearDown() override { CGameProcMain::PostQuit = nullptr; }
    // One update, the engine clock moved on by seconds first.
    void Frame(float seconds = 0.05f)
    {
        // The absolute clock and the length of the frame move together, so code that reads either
        // one sees the same time pass.
        g_ManualClock += seconds;
        FrameTime = seconds;
        proc.Tick();
    }
    // The user stands on the own character with its destination at the same place, so it does not
    // walk off during the frames. The manager owns it; the returned pointer holds until the
    // manager releases it.
    CPlayerOther* AddUser(int id, std::uint8_t nation)
    {
        auto user = std::make_unique<CPlayerOther>();
        user->m_eKind = CHR_KIND_USER;
        user->SetIDAndName(id, "user", 0xFFFFFFFF);
        user->m_eNation = nation;
        user->SetPosition(world.me.Position());
        user->m_vPosDest = world.me.Position();
        user->m_fGroundHeight = world.me.Position().y;
        return world.others.AddUser(std::move(user));
    }
    // The looks of a humanoid written into the working folder (with a footstep sound), made once.
    const __TABLE_PLAYER_LOOKS& HumanoidLooks()
    {
        // An id of 0 means that the files are not written yet. The looks live in the fixture
        // because characters are given their address.
        if (m_looks.dwID == 0) {
            fixtures::HumanoidFiles files;
            EXPECT_TRUE(fixtures::WriteHumanoid(world.dir.Path(), "Chr", "npc", {}, &files));
            m_looks.dwID = 100;
            TableCol::LooksJointFile(m_looks) = files.joint;
            TableCol::LooksAnimFile(m_looks) = files.anim;
            TableCol::LooksFootstepSound(m_looks) = 11;
        }
        return m_looks;
    }
    // The character has no model until a test calls InitChr, so until then it has no height
    // either.
    CPlayerNPC* AddNPC(int id, const __Vector3& position)
    {
        auto npc = std::make_unique<CPlayerNPC>();
        npc->SetIDAndName(id, "npc", 0xFFFFFFFF);
        npc->SetPosition(position);
        npc->m_vPosDest = position;
        npc->m_fGroundHeight = position.y;
        return world.others.AddNPC(std::move(npc));
    }

    PlayWorld world;
    CGameProcMain proc;
    CGameProcCharacterSelect select;
    std::vector<int> quits;

private:
    __TABLE_PLAYER_LOOKS m_looks;
};

} // namespace

TEST_F(FrameTest, TheUpdateWaitsForTheZoneAndTheConnectionAndThenCatchesUp)
{
    Frame(); // the first connected update starts the clocks (and reports where the character stands)
    world.worldLog.clear();
    world.host.sent.clear();
    // Each of the two long frames is held back by one condition alone: the first by the zone not
    // being ready, the second, with the zone ready again, by the lost connection.
    proc.m_iZoneReady = 0;
    Frame(700);
    world.socket.Disconnect();
    proc.m_iZoneReady = 1;
    Frame(600);
    EXPECT_TRUE(world.host.sent.empty());
    EXPECT_TRUE(world.worldLog.empty());

    ASSERT_EQ(world.socket.Connect(&world.pump, "127.0.0.1", world.server.GamePort()), 0);
    Frame();
    // More than 1200 s passed since the clocks started: the periodic requests go out at once.
    EXPECT_EQ(world.Sent(0x37), (std::vector<Bytes>{{0x37}}));
    // One report goes out, although 1300 seconds cover many of its ten second periods: missed
    // periods are not made up one by one.
    EXPECT_EQ(world.Sent(0x41).size(), 1u);
    EXPECT_EQ(world.Sent(0x41)[0][1], 0x00);
    EXPECT_EQ(world.worldLog, std::vector<std::string>{"tick"});
    EXPECT_GT(proc.m_fRequest37Elapsed, 1600.0f);
}

// The first frame only starts the clocks, so all periods below count from there.
TEST_F(FrameTest, TheClockReportAndTheTipsComeAfterTheirPeriods)
{
    world.me.m_iLevel = 5;
    Frame();
    Frame(10.0f);
    EXPECT_TRUE(world.Sent(0x41).empty()); // exactly 10 s is not more than 10 s
    Frame(0.05f);
    EXPECT_EQ(world.Sent(0x41).size(), 1u);
    // Now 20.05 s after the start, which brings the tip: a heading, text 5034, and one of the
    // texts from 5001 on. Which one is left open, so only its beginning is compared.
    Frame(10.0f);
    ASSERT_EQ(world.Messages().size(), 2u);
    EXPECT_EQ(world.Messages()[0], "t5034");
    EXPECT_EQ(world.Messages()[1].rfind("tip50", 0), 0u);
    // Tips still come at level 11 but no longer at 12.
    world.me.m_iLevel = 12;
    world.host.messages.clear();
    Frame(30.0f);
    EXPECT_TRUE(world.Messages().empty());
    world.me.m_iLevel = 11; // the tip timer kept running: the tip comes at once
    Frame();
    EXPECT_EQ(world.Messages().size(), 2u);
}

TEST_F(FrameTest, TheYawIsReportedAtMostEveryFourSecondsWhileNotRunningOn)
{
    // Both the current and the wanted yaw are set, so the character does not turn on by itself
    // during the frame.
    const auto turn = [this](float yaw) { world.me.m_fYaw = world.me.m_fYawNext = yaw; };
    turn(1.234f);
    Frame(5.0f);
    // The yaw is sent in hundredths as a signed 16-bit number, low byte first, with the rest cut
    // off: 1.234 gives 123.
    EXPECT_EQ(world.Sent(0x09), (std::vector<Bytes>{{0x09, 123, 0}}));
    turn(-1.0f);
    // Only 3 s after the last report, so the new yaw has to wait.
    Frame(3.0f);
    EXPECT_EQ(world.Sent(0x09).size(), 1u);
    world.me.m_bMoveContinous = 1;
    Frame(5.0f);
    EXPECT_EQ(world.Sent(0x09).size(), 1u);
    // Running on held the report back although 8 s had passed, so it goes out with the first frame
    // after the running ends. -1.0 gives -100, which is 0xFF9C.
    world.me.m_bMoveContinous = 0;
    Frame(0.05f);
    EXPECT_EQ(world.Sent(0x09).back(), (Bytes{0x09, 0x9C, 0xFF}));
    turn(2.0f);
    // A dead character reports nothing, even with a new yaw and the four seconds over.
    world.me.m_eState = PSA_DEAD;
    Frame(5.0f);
    EXPECT_EQ(world.Sent(0x09).size(), 2u);
}

TEST_F(FrameTest, DeadNPCsBecomeCorpsesAndCorpsesGoAtNinetySeconds)
{
    AddNPC(10001, {100, 1, 100})->m_eState = PSA_DEAD;
    CPlayerNPC* alive = AddNPC(10002, {100, 1, 100});
    CPlayerNPC* dying = AddNPC(10003, {100, 1, 100});
    dying->m_eState = PSA_DEAD;
    // An older corpse under the id of a new one is replaced.
    auto old = std::make_unique<CPlayerNPC>();
    old->SetIDAndName(10003, "old", 0xFFFFFFFF);
    world.others.AddCorpse(std::move(old));
    auto late = std::make_unique<CPlayerNPC>();
    late->SetIDAndName(20000, "late", 0xFFFFFFFF);
    late->m_eState = PSA_DEAD;
    // One frame of 0.05 s brings this to 90.02, just past the limit, so the corpse goes in the
    // same update that makes the new ones.
    late->m_fTimeDead = 89.97f;
    world.others.AddCorpse(std::move(late));
    Frame();
    EXPECT_EQ(world.others.NPCs().size(), 1u);
    EXPECT_EQ(world.others.NPCs().begin()->second.get(), alive);
    ASSERT_EQ(world.others.Corpses().size(), 2u);
    // The same object moves from the characters to the corpses, so pointers to it stay good, and
    // the older corpse under this id is gone.
    EXPECT_EQ(world.others.Corpses().at(10003).get(), dying);
    EXPECT_EQ(world.others.Corpses().count(20000), 0u);
}

TEST_F(FrameTest, NearCharactersGetTheirSoundsAndManyRaiseTheDetailRow)
{
    const __TABLE_PLAYER_LOOKS& looks = HumanoidLooks();
    // The cases are placed by their distance from the own character, so it must have reached its
    // final height before they are added.
    Frame(); // the own character settles on its ground
    const __Vector3 own = world.me.Position();
    struct Case {
        float distance;
        bool before, after;
    };
    // Sounds are loaded below a distance of 10 and dropped only beyond 20. In between a character
    // keeps what it had, so one walking near the limit does not load and release in turn.
    const Case cases[] = {{9.9f, false, true}, {10.0f, false, false}, {20.0f, true, true}, {20.5f, true, false}};
    std::vector<CPlayerNPC*> npcs;
    int id = 10001;
    for (const Case& c : cases) {
        CPlayerNPC* npc = AddNPC(id++, own + __Vector3{c.distance, 0, 0});
        npc->InitChr(&looks);
        if (c.before)
            npc->InitSoundsAndFonts(1);
        npcs.push_back(npc);
    }
    Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(npcs[i]->SoundsLoaded(), cases[i].after)
            << cases[i].distance << " " << (npcs[i]->Position() - world.me.Position()).Length();

    // Twenty-five characters at the finest level of detail, just in front of the camera, make the
    // heaviest row.
    const __Vector3 eye = CurrentCameraData.vEye;
    __Vector3 ahead = CurrentCameraData.vAt - eye;
    // The view direction is scaled to a length of 2, which puts the whole crowd two units before
    // the eye.
    ahead = ahead * (2.0f / ahead.Length());
    for (int i = 0; i < 25; ++i)
        AddNPC(11000 + i, eye + ahead)->InitChr(&looks);
    Frame();
    EXPECT_EQ(CharacterLodRow, 3);
    // The row follows the present crowd: with the characters gone the next frame returns to row 0.
    world.others.ReleaseNPCs();
    Frame();
    EXPECT_EQ(CharacterLodRow, 0);
}

TEST_F(FrameTest, AnExitInCombatCountsDownAndAnExitOutOfCombatLeavesAtOnce)
{
    Frame();
    // The timer at 0 and running means that combat has just begun, which is what makes exit mode 1
    // count down.
    proc.m_fCombatTimer = 0.0f;
    proc.m_iCombatTimerRunning = 1;
    proc.m_iExitMode = 1;
    ReconnectDriver reconnect;
    std::vector<int> shown;
    // The bound of 12 ends the loop even if the countdown never finishes; normally the exit mode
    // returns to 0 in the tenth frame.
    for (int i = 0; i < 12 && proc.m_iExitMode != 0; ++i) {
        Frame(1.0f);
        shown.push_back(proc.m_iExitCountdownShown);
    }
    ASSERT_TRUE(reconnect.Finish()) << "the countdown's end leaves for the character list";
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_EQ(proc.m_iExitMode, 0);
    EXPECT_EQ(proc.m_fCombatTimer, -1.0f);
    EXPECT_EQ(proc.m_iCombatTimerRunning, 0);
    // Nine frames show the seconds left. The tenth leaves play and puts the counter back to 10 for
    // the next exit.
    EXPECT_EQ(shown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 10}));
    ASSERT_GE(proc.m_pUIChatDlg->Messages().size(), 10u);
    EXPECT_EQ(proc.m_pUIChatDlg->Messages().back().text, "t7632 0");
    EXPECT_EQ(proc.m_pUIChatDlg->Messages().back().color, 0xFFFF0000u);
    ReLogInPending = false;

    // The first exit made the character list active, so play is put back before the second one.
    // The combat timer was stopped by then, so mode 2 quits in a single frame.
    ActiveProcedure = &proc;
    proc.m_iExitMode = 2;
    Frame();
    EXPECT_EQ(quits, std::vector<int>{0});
}

TEST_F(FrameTest, TheCombatTimerStopsAfterTenSeconds)
{
    Frame();
    proc.m_fCombatTimer = 0.0f;
    proc.m_iCombatTimerRunning = 1;
    Frame(6.0f);
    EXPECT_FLOAT_EQ(proc.m_fCombatTimer, 6.0f);
    // The limit is tested before the frame's time is added: this frame still sees 6 and goes on to
    // 12, and only the next one finds more than 10 and stops the timer.
    Frame(6.0f);
    EXPECT_FLOAT_EQ(proc.m_fCombatTimer, 12.0f);
    Frame(0.05f);
    EXPECT_EQ(proc.m_fCombatTimer, -1.0f);
    EXPECT_EQ(proc.m_iCombatTimerRunning, 0);
}

TEST_F(FrameTest, AHalfTurnTurnsByPiInHalfASecond)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    world.engine.SetViewMode(0);
    world.me.m_fYaw = 0.0f;
    // Zero starts the turn and a negative value means that none is running, which is what ends the
    // loops.
    proc.m_fTurnAround = 0.0f;
    int frames = 0;
    while (proc.m_fTurnAround >= 0.0f && frames < 100) {
        Frame(0.03f);
        ++frames;
    }
    EXPECT_EQ(frames, 17); // 16 frames of 0.03 s turn by 0.96 pi, the 17th by what is left
    // The sign is ignored because pi and -pi are the same direction.
    EXPECT_NEAR(std::fabs(world.me.m_fYaw), kPi, 1e-4f);

    world.engine.SetViewMode(3);
    const float yaw = world.engine.Yaw3();
    proc.m_fTurnAround = 0.0f;
    while (proc.m_fTurnAround >= 0.0f)
        Frame(0.1f);
    EXPECT_NE(world.engine.Yaw3(), yaw);
    // A second half turn of the character would have brought its yaw near 0. It still lies at pi,
    // so in this view it is the camera's yaw that turned.
    EXPECT_NEAR(std::fabs(world.me.m_fYaw), kPi, 1e-4f);
}

TEST_F(FrameTest, NothingIsDrawnBeforeTheZoneIsReady)
{
    proc.m_iZoneReady = 0;
    // What entering the zone did on the device is dropped, so any clear or present found below
    // would come from this render.
    world.device.ClearLog();
    proc.Render();
    EXPECT_TRUE(world.device.Clears().empty());
    EXPECT_EQ(world.device.PresentCount(), 0u);
    EXPECT_TRUE(world.worldLog.empty());
}

TEST_F(FrameTest, AFrameDrawsTheWorldPassesInOrderAndRestoresTheEffectStates)
{
    using wf::gfx::RenderState;
    CR4FXMgr effects;
    // The global points to a local object, so it is set back to null before the test ends.
    FXManager = &effects;
    // All three states start switched on, so a pass that switches one off and does not restore it
    // shows up after the frame.
    world.device.SetRenderState(RenderState::Lighting, 1);
    world.device.SetRenderState(RenderState::ZWriteEnable, 1);
    world.device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    world.device.ClearLog();
    proc.Render();
    EXPECT_EQ(world.worldLog, (std::vector<std::string>{"sky", "terrain", "shapes", "birds", "weather"}));
    ASSERT_FALSE(world.device.Clears().empty());
    // The last clear uses the sky colour that the world reports.
    EXPECT_EQ(world.device.Clears().back().color, 0xFF102030u);
    EXPECT_EQ(world.device.PresentCount(), 1u);
    EXPECT_EQ(world.device.GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(world.device.GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(world.device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_TRUE(world.device.Misuses().empty());
    FXManager = nullptr;
}

TEST_F(FrameTest, TheMinimapMarksCharactersByWhatTheyAreToTheOwnCharacter)
{
    // Markers are gathered only while the state bar is visible.
    proc.m_pUIStateBarAndMiniMap->SetVisible(true);
    AddNPC(10001, world.me.Position())->m_eNation = 0;
    AddNPC(10002, world.me.Position())->m_eNation = 1;
    CPlayerOther* enemy = AddUser(1, 2);
    // The name starts hidden so that the test can see the update show it for an enemy on the map.
    enemy->m_bShowName = 0;
    CPlayerOther* hiding = AddUser(2, 2);
    // A sitting enemy gets no marker and its name stays hidden.
    hiding->m_eState = PSA_SIT;
    AddUser(3, 1);
    AddUser(4, 1);
    // A user with authority 0 gets no marker at all, although this one is of the enemy nation.
    AddUser(5, 2)->m_iAuthority = 0;
    PartyMember member;
    member.id = 3;
    // Party members go to the upper layer in yellow instead of the lower one in the colour of
    // their nation, so user 3 is absent from the first list and user 4 is not.
    proc.m_pUIPartyOrForce->Members().push_back(member);
    Frame();
    using Marker = std::pair<int, std::uint32_t>;
    auto markers = [&](bool upper) {
        std::vector<Marker> out;
        for (const auto& m : proc.m_pUIStateBarAndMiniMap->Markers(upper))
            out.emplace_back(m.id, m.color);
        return out;
    };
    EXPECT_EQ(markers(false), (std::vector<Marker>{{10001, 0xFF800000}, {10002, 0xFF00A0FF}, {1, 0xFFFF4040},
                                                   {4, 0xFF0040FF}}));
    EXPECT_EQ(markers(true), (std::vector<Marker>{{3, 0xFFFFFF00}}));
    EXPECT_EQ(enemy->m_bShowName, 1);
    EXPECT_EQ(hiding->m_bShowName, 0);

    // A zone that keeps enemies off the map; and a hidden state bar keeps its markers as they were.
    world.me.m_iZone = 510;
    // Only the zone number of the character changed, not the loaded world: the rule about enemies
    // is looked up in the zone table by that number, and the row of 510 does not show them.
    Frame();
    EXPECT_EQ(markers(false), (std::vector<Marker>{{10001, 0xFF800000}, {10002, 0xFF00A0FF}, {4, 0xFF0040FF}}));
    proc.m_pUIStateBarAndMiniMap->SetVisible(false);
    world.others.ReleaseNPCs();
    Frame();
    // The released characters are still listed because a hidden bar is not refreshed.
    EXPECT_EQ(markers(false).size(), 3u);
}

TEST_F(FrameTest, TheTargetBarFollowsTheTargetAndAsksForItsHPEveryTwoSeconds)
{
    CUITargetBar& bar = *proc.m_pUITargetBar;
    bar.SetVisible(true);
    CPlayerOther* target = AddUser(5, 2);
    world.me.m_iIDTarget = 5;
    // The first request goes out here, at 3 s. One second later is too early, and at 5.5 s the gap
    // is 2.5 s, so the second follows. Each carries the target's id as 16 bits, low byte first,
    // and a zero.
    Frame(3.0f);
    Frame(1.0f);
    Frame(1.5f);
    EXPECT_EQ(world.Sent(0x22), (std::vector<Bytes>{{0x22, 5, 0, 0}, {0x22, 5, 0, 0}}));
    EXPECT_TRUE(bar.IsVisible());

    // Dead, the bar goes and the target stays chosen; gone, the target is dropped too.
    target->m_eState = PSA_DEAD;
    Frame();
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(world.me.m_iIDTarget, 5);
    bar.SetVisible(true);
    // With the user gone from the manager the id 5 finds nobody, so it must be reset and not kept
    // as for a dead target.
    world.others.ReleaseUsers();
    Frame();
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(world.me.m_iIDTarget, -1);
}

TEST_F(FrameTest, TheTargetMarkerLiesJustAboveTheGroundUnderItsSubject)
{
    // The marker: a post (part 0) and a ground quad of four corners (part 1), as the layouts give it.
    world.World()->ground = [](float x, float z) { return 1.0f + 0.1f * (x - 100.0f) + 0.05f * (z - 100.0f); };
    fixtures::ProgressiveMeshDesc quad;
    quad.name = "quad";
    // The corners lie half a unit from the centre, so a scale of twice the radius makes the quad
    // reach one radius to each side.
    for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
        quad.vertices.push_back({{x, 0, z}, {0, 1, 0}, 0, 0});
    quad.indices = {0, 1, 2, 0, 2, 3};
    // The smallest form keeps all four corners, so no level of detail can collapse one that the
    // test wants to check.
    quad.minVertices = 4;
    quad.minIndices = 6;
    fixtures::BinaryWriter w;
    fixtures::WriteProgressiveMesh(w, quad);
    w.SaveTo(world.dir / "quad.pmesh");
    w = {};
    fixtures::WriteProgressiveMesh(w, fixtures::MakeBoxProgressiveMesh({-0.1f, 0, -0.1f}, {0.1f, 1, 0.1f}));
    w.SaveTo(world.dir / "post.pmesh");
    fixtures::ShapeDesc marker;
    marker.transform.name = "marker";
    marker.parts.resize(2);
    marker.parts[0].mesh = "post.pmesh";
    marker.parts[1].mesh = "quad.pmesh";
    w = {};
    fixtures::WriteShape(w, marker);
    w.SaveTo(world.dir / "marker.r4shape");
    ASSERT_TRUE(proc.m_pTargetSymbol->LoadFromFile("marker.r4shape"));
    CR4PMesh* mesh = proc.m_pTargetSymbol->Part(1)->Mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->NumVertices(), 4);

    const __TABLE_PLAYER_LOOKS& looks = HumanoidLooks();
    const __Vector3 at{103, 1.3f, 104};
    CPlayerNPC* npc = AddNPC(10001, at);
    npc->InitChr(&looks);
    // The height and radius come from the model's bounds, which exist only once it has been posed
    // and measured.
    npc->Model().Tick();
    npc->Model().FindMinMax();
    ASSERT_GT(npc->Height(), 0.0f);
    world.me.m_iIDTarget = 10001;
    proc.Render();
    // The marker is scaled by the subject's size, so a corner's place in the world is the
    // subject's position plus the scaled vertex.
    const float width = 2.0f * npc->Radius(), height = 1.3f * npc->Height();
    for (int i = 0; i < 4; ++i) {
        const __Vector3& v = mesh->Vertices()[i].v;
        const float x = at.x + width * v.x, z = at.z + width * v.z;
        // The corners follow the slope, not the subject: the ground under (103, 104) is 1.5, so
        // the quad lies near 1.6 there while the subject stands at 1.3. Each corner is checked
        // against the ground at its own x and z.
        EXPECT_NEAR(at.y + height * v.y, world.World()->ground(x, z) + 0.1f, 1e-4f) << "corner " << i;
    }

    // A subject without height keeps the quad as it was.
    std::vector<float> before;
    // These are the heights left by the first render. The next subject has no model and so no
    // height to scale by, and the corners must stay exactly as they are.
    for (int i = 0; i < 4; ++i)
        before.push_back(mesh->Vertices()[i].v.y);
    AddNPC(10002, at);
    world.me.m_iIDTarget = 10002;
    proc.Render();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh->Vertices()[i].v.y, before[std::size_t(i)]);
}

TEST_F(FrameTest, AfterAZoneChangeWhileDeadTheYawIsReportedAgain)
{
    world.me.m_eState = PSA_DEAD;
    world.me.m_bMoveContinous = 0;
    // Zone 51 on the wire is zone 510, the indoor one.
    const Bytes change = play::ZoneChange(51, 120, 340, 25);
    Packet packet(change.data(), change.size());
    proc.ProcessPacket(packet);
    ASSERT_TRUE(world.worldManager.IsIndoor());
    EXPECT_EQ(world.me.m_bMoveContinous, 0) << "the zone change ends continuous movement";
    world.host.sent.clear();
    world.me.m_fYaw = world.me.m_fYawNext = 1.0f;
    // Five seconds are past the four second gap between yaw reports, so time cannot be what holds
    // the report back.
    Frame(5.0f);
    // In the yaw test a dead character sends nothing, so this report of 1.0 as 100 shows that the
    // zone change lifted that block.
    EXPECT_EQ(world.Sent(0x09), (std::vector<Bytes>{{0x09, 100, 0}}));
}
