// Zone change of play: the world, lights, camera and the own character's place; the zone-change packet;
// entering play; placement on the ground.
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "client/hud/CUIStateBar.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOther.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procmain/CLightMgr.h"
#include "client/procmain/GameMainProcHost.h"
#include "tests/client/procmain/PlayWorld.h"
#include "tools/testserver/CommandPackets.h"
#include "tests/support/ReconnectDriver.h"
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4Joint.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "tools/fixtures/HumanoidWriter.h"
#include "tools/fixtures/LightWriter.h"
#include "tools/fixtures/TextureWriter.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/WorldPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Holds a play world, the main procedure and the character selection for one test. A test drives
// play in one of three ways: by calling InitZone or SetPlayerPosition directly, by sending a
// packet through Dispatch, or by a whole entry with Init and Release. It then reads the outcome
// from the sent packets, the log lines and the world's own log, which it clears between steps so
// that each check covers one step.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals have to point at this test's objects before the first call. Leaving play is
        // recognised by ActiveProcedure changing from proc to select, so it must start out as
        // proc.
        ProcMain = &proc;
        ActiveProcedure = &proc;
        ProcCharacterSelect = &select;
    }
    // Hands the bytes straight to ProcessPacket in the same call, so the line after a Dispatch can
    // already check what the packet did.
    void Dispatch(const Bytes& bytes)
    {
        Packet packet(bytes.data(), bytes.size());
        proc.ProcessPacket(packet);
    }
    // The lines of the log that tell the story of a zone change.
    std::vector<std::string> ZoneLines() const
    {
        // Lines keep their order in the log, so comparing the result with a list also checks the
        // order of the steps. Lines without one of the four substrings are dropped and cannot
        // break a test.
        std::vector<std::string> out;
        for (const std::string& line : world.log.Lines())
            if (line.find("InitZone") != std::string::npos || line.find("InitWorld") != std::string::npos
                || line.find("InitPlayerPosition") != std::string::npos || line.find("zone data") != std::string::npos)
                out.push_back(line);
        return out;
    }

    // Members are constructed in this order and destroyed in reverse, so the world exists before
    // proc is built and is still there while proc is destroyed. Keep it first.
    PlayWorld world;
    CGameProcMain proc;
    CGameProcCharacterSelect select;
};

Bytes ClientTime(std::uint8_t sub, float clock)
{
    // The packet carries the bit pattern of the float, low byte first, not its value turned into
    // an integer. For 1000.0f the bits are 0x447A0000, so the last four bytes are 00 00 7A 44.
    const auto bits = std::bit_cast<std::uint32_t>(clock);
    return {0x41, sub, std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)};
}

} // namespace

TEST_F(ZoneTest, ANewZoneIsBuiltAndTheSameZoneOnlyPlacesTheCharacterAgain)
{
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    // The clock report, and the stop of a run that the zone change ends (reported from where it was).
    EXPECT_EQ(world.host.sent, (std::vector<Bytes>{ClientTime(1, 1000.0f), testserver::play::MoveFromClient(0, 0, 0, 0, 0)}));
    EXPECT_EQ(ZoneLines(), (std::vector<std::string>{
                               "CGameProcMain::InitZone -> Zone Change (-1 -> 210) Position(100.0, 50.0, 200.0)",
                               "CR4WorldManager::InitWorld Pre delete",
                               "CR4WorldManager::InitWorld Pre new Terrain ZoneID(210)",
                               "CGameProcMain::InitZone - no light file zone210.glt",
                               "InitPlayerPosition() Position(100.0, 50.0, 200.0)"}));
    EXPECT_EQ(proc.m_iZoneReady, 1);
    EXPECT_EQ(CGameProcMain::s_iLastZone, 210);
    EXPECT_EQ(world.me.m_iZone, 210);
    // The height asked for was 50, yet the character ends at 1, the height of the ground. Only x
    // and z of the request survive here.
    EXPECT_EQ(world.me.Position(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(world.others.releases, 2);
    // The camera looks at the character from 1 unit behind it, and the first frame was prepared.
    EXPECT_EQ(world.engine.CurrentCamera()->AtPos(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(world.device.PreparedFrameCount(), 1u);
    // Kept to compare pointers after the second call: asking for the zone already loaded must
    // place the character again without replacing the world object.
    FakeWorld* first = world.World();

    world.log.Clear();
    world.host.sent.clear();
    ASSERT_TRUE(proc.InitZone(210, {110, 50, 200}));
    EXPECT_EQ(world.World(), first);
    EXPECT_EQ(ZoneLines(), std::vector<std::string>{"InitPlayerPosition() Position(110.0, 50.0, 200.0)"});
    EXPECT_EQ(world.host.sent, std::vector<Bytes>{ClientTime(1, 1000.0f)});
    EXPECT_EQ(world.others.releases, 3);
    EXPECT_EQ(world.me.Position(), (__Vector3{110, 1, 200}));

    ASSERT_TRUE(proc.InitZone(510, {5, 0, 5}));
    EXPECT_TRUE(world.worldManager.IsIndoor());
    std::vector<std::string> lifecycle;
    // Picks the entries that start with "zone" and the deletions, leaving out the rest of what the
    // worlds log. The expected order shows that the old world is deleted before the next zone is
    // loaded, and that the repeated InitZone for 210 added no entry.
    for (const std::string& entry : world.worldLog)
        if (entry.rfind("zone", 0) == 0 || entry == "deleted")
            lifecycle.push_back(entry);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"zone 210", "deleted", "zone 510"}));
}

TEST_F(ZoneTest, AZoneTheDataLacksStopsPlayOnTheWorldLeftBehindAndALaterZoneStillLoads)
{
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    FakeWorld* before = world.World();
    world.log.Clear();
    // A refused zone must fail before anything is changed: the world object, the zone number and
    // the place of the character stay as zone 210 left them. Only the ready flag drops to 0, which
    // is what keeps play from going on.
    EXPECT_FALSE(proc.InitZone(330, {1, 2, 3}));
    EXPECT_EQ(world.World(), before) << "nothing of the old zone is torn down";
    EXPECT_EQ(proc.m_iZoneReady, 0) << "no frame of play runs on the world left behind";
    EXPECT_EQ(world.me.m_iZone, 210);
    EXPECT_EQ(world.me.Position(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(ZoneLines(), std::vector<std::string>{"can't find zone data. (zone : 330)"});

    // The server's next word is a zone that loads: play goes on there.
    ASSERT_TRUE(proc.InitZone(510, {5, 0, 5}));
    EXPECT_TRUE(world.worldManager.IsIndoor());
    EXPECT_EQ(CGameProcMain::s_iLastZone, 510);
    EXPECT_EQ(proc.m_iZoneReady, 1);
    ReconnectDriver reconnect;
    // A refusal is acted on by the next Tick, not by InitZone itself. Zone 330 was refused and 510
    // loaded after it, so this Tick shows that the successful load cancels the pending departure.
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &proc) << "play is not left for the zone refused before";
}

// Entering play into a zone the data lacks, the first time and again after play was left in a zone that
// loaded: no frame of play runs, and the next update leaves for the character list with a word.
class UnknownEntryTest : public ZoneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnknownEntryTest, LeavesForTheCharacterListWithAWord)
{
    // The second variant first goes through a complete entry into a zone that loads. A ready flag
    // left over from that entry would let the refused one pass as playable, so Release has to set
    // it back to 0.
    if (GetParam()) {
        proc.Init();
        ASSERT_EQ(proc.m_iZoneReady, 1);
        proc.Release();
        EXPECT_EQ(proc.m_iZoneReady, 0) << "leaving play leaves no zone ready";
    }
    // Init takes no zone argument and uses the one stored in the character, so the unknown zone is
    // planted there.
    world.me.m_iZone = 330;
    world.host.sent.clear();
    proc.Init();
    EXPECT_EQ(proc.m_iZoneReady, 0);
    EXPECT_TRUE(world.Sent(0x0D).empty());
    // Init does not switch procedures itself even when the zone is refused. The character list
    // becomes active through the Tick below.
    EXPECT_EQ(ActiveProcedure, &proc);
    world.worldLog.clear();
    ReconnectDriver reconnect;
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_EQ(std::count(world.worldLog.begin(), world.worldLog.end(), "tick"), 0) << "no play frame ran";
    const CUIMessageBox* word = world.boxes.Find("The game data holds no zone 330: the zone cannot be entered.");
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(word->IsVisible()) << "the word stays open in the character list";
    // This global outlives the fixture, so it is put back before the next test starts.
    ReLogInPending = false;
    proc.Release();
}

INSTANTIATE_TEST_SUITE_P(Entries, UnknownEntryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Again" : "First"; });

TEST_F(ZoneTest, EnteringPlayAgainIntoTheSameZoneSetsUpTheMiniMapAndTheLightsAgain)
{
    std::vector<fixtures::LightDesc> lights;
    for (int i = 0; i < 3; ++i)
        lights.push_back(fixtures::PointLightAt({100.0f + i, 5, 200}));
    fixtures::BinaryWriter w;
    fixtures::WriteZoneLights(w, lights);
    // The light file has to be on disk before Init, because it is read while the zone loads. Its
    // name is built from the zone number, as the log line about the missing zone210.glt in the
    // first test shows.
    w.SaveTo(world.dir / "zone210.glt");
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        proc.Init();
        EXPECT_EQ(proc.m_pUIStateBarAndMiniMap->MapWidth(), 1000.0f);
        EXPECT_EQ(proc.m_pUIStateBarAndMiniMap->MapHeight(), 1000.0f);
        // Three lights on both rounds means that the lights of the first entry are gone by the
        // second; if they piled up, the second round would find 6.
        EXPECT_EQ(proc.m_pLightMgr->Waiting().size(), 3u);
        proc.Release();
    }
}

TEST_F(ZoneTest, EnteringPlayBuildsTheZoneAndAsksToStart)
{
    proc.Init();
    EXPECT_EQ(proc.m_iZoneReady, 1);
    EXPECT_EQ(world.Sent(0x0D), (std::vector<Bytes>{{0x0D, 0x01}}));
    // Checks that the host reached through the global accessor is the very object that proc uses.
    // It lives from Init to Release, so after Release the accessor must report that none exists.
    EXPECT_EQ(&TheMainProcHost(), static_cast<MainProcHost*>(proc.Host()));
    EXPECT_NE(proc.m_pLightMgr->Slot(0), nullptr);
    proc.Release();
    EXPECT_FALSE(TheMainProcHost().Exists());
}

TEST_F(ZoneTest, EnteringPlayPreloadsCharacterDataWithoutLeavingTheWorkingFolder)
{
    fixtures::HumanoidFiles files;
    // The model files and the texture are written before Init, since the preload picks up what it
    // finds in the data folders at that moment.
    ASSERT_TRUE(fixtures::WriteHumanoid(world.dir.Path(), "Chr", "hero", {}, &files));
    ASSERT_TRUE(fixtures::SaveTexture(fixtures::MakeTexture(4, 4, 21, false), world.dir / "Item" / "SWORD.DXT"));
    const std::filesystem::path cwd = std::filesystem::current_path();
    proc.Init();
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    auto& joints = CR4Mng<CR4Joint>::Instance();
    auto& anims = CR4Mng<CR4AnimControl>::Instance();
    auto& textures = CR4Mng<CR4Texture>::Instance();
    EXPECT_NE(joints.Find(r4mng::KeyOf(files.joint)), nullptr);
    EXPECT_NE(anims.Find(r4mng::KeyOf(files.anim)), nullptr);
    CR4Texture* sword = textures.Find(r4mng::KeyOf("Item\\SWORD.DXT"));
    ASSERT_NE(sword, nullptr);
    // The preload keeps its references for the run: a second entry takes one more.
    const int count = textures.RefCount(sword);
    // Release must not give back the reference taken by the preload. If it did, the second Init
    // would only restore the old count; because it is kept, a count of 1 would become 2.
    proc.Release();
    proc.Init();
    EXPECT_EQ(textures.RefCount(sword), count + 1);
    proc.Release();
    // The three managers are singletons and still hold the preloaded entries after Release, so
    // they are emptied by hand to keep them out of later tests.
    joints.DeleteAll();
    anims.DeleteAll();
    textures.DeleteAll();
}

TEST_F(ZoneTest, TheZoneChangePacketMovesTheCharacterAndAnswers)
{
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    world.host.sent.clear();
    // Three different sub values are sent, and the whole list of sent packets is compared, so
    // exactly one of them may draw an answer.
    Dispatch(play::ZoneChangeAsk(2));
    Dispatch(play::ZoneChangeAsk(1));
    Dispatch(play::ZoneChangeAsk(4));
    EXPECT_EQ(world.host.sent, (std::vector<Bytes>{{0x27, 0x02}}));

    world.host.sent.clear();
    // A dead character with a running death time and a regeneration state is set up by hand, so
    // that the zone change has something to reset.
    world.me.m_eState = PSA_DEAD;
    world.me.m_fTimeDead = 5.0f;
    world.me.m_iRegenerationState = 2;
    // The packet gives the zone and the coordinates in other units than the game uses: zone 51
    // becomes 510, 120 becomes x 12 and 340 becomes z 34. The height 25 loses to the ground at 1.
    Dispatch(play::ZoneChange(51, 120, 340, 25));
    EXPECT_TRUE(world.worldManager.IsIndoor());
    EXPECT_EQ(world.me.m_iZone, 510);
    EXPECT_EQ(world.me.m_fTimeDead, 0.0f);
    EXPECT_EQ(world.me.m_iRegenerationState, 0);
    ASSERT_FALSE(world.host.aimed.empty());
    EXPECT_EQ(world.host.aimed.front(), (RecordingPlayerHost::Aimed{7, -1, 10020, 7, -1, 0, -1}));
    EXPECT_EQ(world.host.sent, (std::vector<Bytes>{ClientTime(1, 1000.0f), {0x27, 0x01}}));
    // The indoor fake has ground at 1 everywhere.
    EXPECT_EQ(world.me.Position(), (__Vector3{12, 1, 34}));
}

// A zone change into a zone the data lacks, for a living and for a dead character: the server still gets
// its answer, nothing of a revival happens, no frame of play runs on the old world, and the next update
// leaves for the character list with a word.
class UnknownZoneChangeTest : public ZoneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnknownZoneChangeTest, IsAnsweredAndLeavesPlay)
{
    const bool dead = GetParam();
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    FakeWorld* before = world.World();
    if (dead) {
        world.me.m_eState = PSA_DEAD;
        world.me.m_fTimeDead = 5.0f;
        world.me.m_iRegenerationState = 2;
    }
    world.host.sent.clear();
    world.host.aimed.clear();
    // Zone 25 in the packet means zone 250, which the data lacks. The 0x27 answer is due all the
    // same, while a dead character must keep its state, its death time and its regeneration state.
    Dispatch(play::ZoneChange(25, 10, 10, 0));
    EXPECT_EQ(world.Sent(0x27), (std::vector<Bytes>{{0x27, 0x01}}));
    EXPECT_EQ(proc.m_iZoneReady, 0);
    EXPECT_EQ(world.World(), before);
    EXPECT_TRUE(world.log.Has("can't find zone data. (zone : 250)"));
    EXPECT_TRUE(world.host.aimed.empty()) << "no revival effect";
    if (dead) {
        EXPECT_EQ(world.me.m_eState, PSA_DEAD);
        EXPECT_EQ(world.me.m_fTimeDead, 5.0f);
        EXPECT_EQ(world.me.m_iRegenerationState, 2);
    }

    world.host.sent.clear();
    world.worldLog.clear();
    ReconnectDriver reconnect;
    // Moves the clock on before the Tick so that reports which depend on elapsed time have room to
    // come due. With that, the empty lists for 0x41 and 0x06 show that the frame of play was
    // really skipped.
    g_ManualClock += 20.0f;
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &select);
    EXPECT_TRUE(world.Sent(0x41).empty()) << "no clock report as if in play";
    EXPECT_TRUE(world.Sent(0x06).empty());
    EXPECT_EQ(std::count(world.worldLog.begin(), world.worldLog.end(), "tick"), 0);
    EXPECT_NE(world.boxes.Find("The game data holds no zone 250: the zone cannot be entered."), nullptr);
    ReLogInPending = false;
}

INSTANTIATE_TEST_SUITE_P(States, UnknownZoneChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dead" : "Alive"; });

TEST_F(ZoneTest, TheZoneBringsItsLights)
{
    std::vector<fixtures::LightDesc> lights;
    for (int i = 0; i < 3; ++i)
        lights.push_back(fixtures::PointLightAt({100.0f + i, 5, 200}));
    fixtures::BinaryWriter w;
    fixtures::WriteZoneLights(w, lights);
    w.SaveTo(world.dir / "zone210.glt");
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    EXPECT_EQ(proc.m_pLightMgr->Waiting().size(), 3u);
    // Loading only puts the lamps on the waiting list; device lights are handed out in Tick. Slots
    // 0 to 2 belong to the built-in lights, so the first lamp turns up in device light 3.
    proc.m_pLightMgr->Tick();
    EXPECT_TRUE(world.device.GetLightEnable(3)) << "a lamp near the camera shines";
    // The indoor zone has no light file: only the built-in lights, even where the old zone's lamps stood.
    ASSERT_TRUE(proc.InitZone(510, {100, 0, 200}));
    EXPECT_TRUE(proc.m_pLightMgr->Waiting().empty());
    EXPECT_EQ(proc.m_pLightMgr->Slot(3), nullptr);
    proc.m_pLightMgr->Tick();
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(world.device.GetLightEnable(i), i < 3) << "device light " << i;
}

// Placement on the ground: the ground at 1 everywhere, an object surface at 6 over x and z in 40..60.
struct PlacementCase {
    const char* name;
    bool indoor;
    __Vector3 asked;
    __Vector3 placed;
};

class PlacementTest : public ZoneTest, public ::testing::WithParamInterface<PlacementCase> {};

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_P(PlacementTest, StandsOnASurfaceAndNeverOnNoGround)
{
    const PlacementCase& c = GetParam();
    // The world is created inside InitZone, so the hook that shapes it has to be set first. Ground
    // is missing where x is above 900, the surface covers 40 to 60, and the width of 1000 is the
    // edge that positions are held to.
    world.makeWorld = [](FakeWorld& w) {
        w.ground = [](float x, float) { return x > 900 ? NO_GROUND_HEIGHT : 1.0f; };
        w.shapeFrom = 40;
        w.shapeTo = 60;
        w.shapeHeight = 6;
        w.width = 1000;
    };
    ASSERT_TRUE(proc.InitZone(c.indoor ? 510 : 210, {10, 0, 10}));
    // A known old position with a height of its own makes the fallbacks visible: the cases without
    // usable ground or coordinates must come back to x 10, z 10 or height 3.
    world.me.SetPosition({10, 3, 10});
    proc.SetPlayerPosition(c.asked);
    EXPECT_EQ(world.me.Position(), c.placed) << c.name;
    EXPECT_EQ(world.me.m_fGroundHeight, c.placed.y) << c.name;
    EXPECT_EQ(proc.m_fMsgSendTimeMove, 0.0f);
}

// Outdoors the nearer surface wins and a tie goes to the ground: asked at 5, the surface at 6 is 1
// away and the ground 4; at 3.5 both are 2.5 away. Indoors the higher one wins whatever height is
// asked. -FLT_MAX stands for no height. Coordinates are held to 0..1000, so -40 becomes 0 and 2000
// becomes 1000, while NaN and infinity keep the old coordinate.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(PlacementCase{"ground", false, {10, 0, 10}, {10, 1, 10}},
                      PlacementCase{"under a bridge", false, {50, 2, 50}, {50, 1, 50}},
                      PlacementCase{"on a bridge", false, {50, 5, 50}, {50, 6, 50}},
                      PlacementCase{"halfway is the ground", false, {50, 3.5f, 50}, {50, 1, 50}},
                      PlacementCase{"indoors the higher", true, {50, 0, 50}, {50, 6, 50}},
                      PlacementCase{"no height given", false, {50, -FLT_MAX, 50}, {50, 1, 50}},
                      PlacementCase{"no ground takes the height asked", false, {950, 2, 10}, {950, 2, 10}},
                      PlacementCase{"no ground and no height keeps the old", false, {950, -FLT_MAX, 10}, {950, 3, 10}},
                      PlacementCase{"off the map", false, {-40, 0, 2000}, {0, 1, 1000}},
                      PlacementCase{"not a number", false, {std::nanf(""), 0, kInf}, {10, 1, 10}}),
    [](const auto& info) {
        // Google Test accepts only letters, digits and underscores in the names of parameterized
        // tests, so "under a bridge" becomes under_a_bridge. Two cases must not end up with the
        // same name.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Other characters stand where their packets put them: a record on the higher of the ground and an object
// surface, a teleport at the height the server gives, an NPC's walk on the ground.
TEST_F(ZoneTest, OthersStandAtTheHeightsTheirPacketsGive)
{
    world.makeWorld = [](FakeWorld& w) {
        w.ground = [](float, float) { return 0.0f; };
        w.shapeFrom = 40;
        w.shapeTo = 60;
        w.shapeHeight = 5;
    };
    ASSERT_TRUE(proc.InitZone(210, {10, 0, 10}));
    Dispatch(testserver::world::UserIn({.id = 20, .x10 = 500, .z10 = 500, .y10 = 0}));
    CPlayerOther* user = world.others.UserGetByID(20, false);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Position().y, 5.0f) << "a record stands on the higher surface";
    EXPECT_EQ(user->m_fGroundHeight, 5.0f);
    // Height 30 is in tenths, giving 3, which lies between the ground at 0 and the surface at 5.
    // Neither surface pulls the teleported user to itself, and its ground height follows the
    // server too.
    Dispatch(testserver::world::UserMove(20, 500, 500, 30, 0, 255));
    EXPECT_EQ(user->Position().y, 3.0f) << "a teleport keeps the server's height";
    EXPECT_EQ(user->m_fGroundHeight, 3.0f);

    Dispatch(testserver::world::NPCIn({.id = 10001, .x10 = 500, .z10 = 500, .y10 = 0}));
    CPlayerNPC* npc = world.others.NPCGetByID(10001, false);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->Position().y, 5.0f);
    // The target lies under the same surface, which the NPC stands on at 5, yet the destination
    // gets the height 0 of the ground.
    Dispatch(testserver::world::NPCMove(10001, 510, 500, 10));
    EXPECT_EQ(npc->m_vPosDest, (__Vector3{51, 0, 50})) << "an NPC walks on the ground";
    // Where there is no ground the walk keeps the height it has.
    world.World()->ground = [](float, float) { return NO_GROUND_HEIGHT; };
    // No frame has run since the last move, so the NPC still stands at 5, and that height goes
    // into the new destination.
    Dispatch(testserver::world::NPCMove(10001, 520, 500, 10));
    EXPECT_EQ(npc->m_vPosDest, (__Vector3{52, 5, 50}));
}
