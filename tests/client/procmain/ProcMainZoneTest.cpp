// Zone change of play: the world, lights, camera and the own character's place; the zone-change packet;
// entering play; placement on the ground.
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/__CameraData.h"
#include "client/net/Packet.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcMain = &proc;
        ActiveProcedure = &proc;
        ProcCharacterSelect = &select;
    }
    void Dispatch(const Bytes& bytes)
    {
        Packet packet(bytes.data(), bytes.size());
        proc.ProcessPacket(packet);
    }
    // The lines of the log that tell the story of a zone change.
    std::vector<std::string> ZoneLines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : world.log.Lines())
            if (line.find("InitZone") != std::string::npos || line.find("InitWorld") != std::string::npos
                || line.find("InitPlayerPosition") != std::string::npos || line.find("zone data") != std::string::npos)
                out.push_back(line);
        return out;
    }

    PlayWorld world;
    CGameProcMain proc;
    CGameProcCharacterSelect select;
};

Bytes ClientTime(std::uint8_t sub, float clock)
{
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
    EXPECT_EQ(world.me.Position(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(world.others.releases, 2);
    // The camera looks at the character from 1 unit behind it, and the first frame was prepared.
    EXPECT_EQ(world.engine.CurrentCamera()->AtPos(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(world.device.PreparedFrameCount(), 1u);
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
    for (const std::string& entry : world.worldLog)
        if (entry.rfind("zone", 0) == 0 || entry == "deleted")
            lifecycle.push_back(entry);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"zone 210", "deleted", "zone 510"}));
}

TEST_F(ZoneTest, AnUnknownZoneChangesNothingAndTheNextChangeStillWorks)
{
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    FakeWorld* before = world.World();
    world.log.Clear();
    EXPECT_FALSE(proc.InitZone(330, {1, 2, 3}));
    EXPECT_EQ(world.World(), before);
    EXPECT_EQ(proc.m_iZoneReady, 1);
    EXPECT_EQ(CGameProcMain::s_iLastZone, 210);
    EXPECT_EQ(world.me.m_iZone, 210);
    EXPECT_EQ(world.me.Position(), (__Vector3{100, 1, 200}));
    EXPECT_EQ(ZoneLines(), std::vector<std::string>{"can't find zone data. (zone : 330)"});
    EXPECT_NE(world.boxes.Find("The game data holds no zone 330: the zone cannot be entered."), nullptr);

    ASSERT_TRUE(proc.InitZone(510, {5, 0, 5}));
    EXPECT_TRUE(world.worldManager.IsIndoor());
    EXPECT_EQ(CGameProcMain::s_iLastZone, 510);
}

TEST_F(ZoneTest, EnteringAnUnknownZoneLeavesForTheCharacterListWithAWord)
{
    world.me.m_iZone = 330;
    proc.Init();
    EXPECT_EQ(proc.m_iZoneReady, 0);
    EXPECT_TRUE(world.Sent(0x0D).empty());
    EXPECT_EQ(ActiveProcedure, &proc);
    ReconnectDriver reconnect;
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_EQ(ActiveProcedure, &select);
    const CUIMessageBox* word = world.boxes.Find("The game data holds no zone 330: the zone cannot be entered.");
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(word->IsVisible()) << "the word stays open in the character list";
    ReLogInPending = false;
    proc.Release();
}

TEST_F(ZoneTest, EnteringPlayBuildsTheZoneAndAsksToStart)
{
    proc.Init();
    EXPECT_EQ(proc.m_iZoneReady, 1);
    EXPECT_EQ(world.Sent(0x0D), (std::vector<Bytes>{{0x0D, 0x01}}));
    EXPECT_EQ(&TheMainProcHost(), static_cast<MainProcHost*>(proc.Host()));
    EXPECT_NE(proc.m_pLightMgr->Slot(0), nullptr);
    proc.Release();
    EXPECT_FALSE(TheMainProcHost().Exists());
}

TEST_F(ZoneTest, EnteringPlayPreloadsCharacterDataWithoutLeavingTheWorkingFolder)
{
    fixtures::HumanoidFiles files;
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
    proc.Release();
    proc.Init();
    EXPECT_EQ(textures.RefCount(sword), count + 1);
    proc.Release();
    joints.DeleteAll();
    anims.DeleteAll();
    textures.DeleteAll();
}

TEST_F(ZoneTest, TheZoneChangePacketMovesTheCharacterAndAnswers)
{
    ASSERT_TRUE(proc.InitZone(210, {100, 50, 200}));
    world.host.sent.clear();
    Dispatch(play::ZoneChangeAsk(2));
    Dispatch(play::ZoneChangeAsk(1));
    Dispatch(play::ZoneChangeAsk(4));
    EXPECT_EQ(world.host.sent, (std::vector<Bytes>{{0x27, 0x02}}));

    world.host.sent.clear();
    world.me.m_eState = PSA_DEAD;
    world.me.m_fTimeDead = 5.0f;
    world.me.m_iRegenerationState = 2;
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

    // An unknown zone byte: nothing moves and nothing is answered.
    world.host.sent.clear();
    Dispatch(play::ZoneChange(99, 10, 10, 0));
    EXPECT_EQ(world.me.m_iZone, 510);
    EXPECT_TRUE(world.Sent(0x27).empty());
}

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
    // The indoor zone has no light file: only the built-in lights.
    ASSERT_TRUE(proc.InitZone(510, {5, 0, 5}));
    EXPECT_TRUE(proc.m_pLightMgr->Waiting().empty());
    EXPECT_EQ(proc.m_pLightMgr->Slot(3), nullptr);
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
    world.makeWorld = [](FakeWorld& w) {
        w.ground = [](float x, float) { return x > 900 ? NO_GROUND_HEIGHT : 1.0f; };
        w.shapeFrom = 40;
        w.shapeTo = 60;
        w.shapeHeight = 6;
        w.width = 1000;
    };
    ASSERT_TRUE(proc.InitZone(c.indoor ? 510 : 210, {10, 0, 10}));
    world.me.SetPosition({10, 3, 10});
    proc.SetPlayerPosition(c.asked);
    EXPECT_EQ(world.me.Position(), c.placed) << c.name;
    EXPECT_EQ(world.me.m_fGroundHeight, c.placed.y) << c.name;
    EXPECT_EQ(proc.m_fMsgSendTimeMove, 0.0f);
}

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
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });
