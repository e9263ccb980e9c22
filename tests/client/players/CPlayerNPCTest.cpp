// NPCs and other users moving toward the server's destinations, their info and clan lines, and the
// users' face and hair.
#include "client/players/CPlayerNPC.h"

#include "R4Base/chr/CR4CPart.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/shape/CR4Shape.h"
#include "client/players/CPlayerOther.h"
#include "tests/client/players/PlayerTestKit.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

TEST(PlayerMove, AMovePacketIsCoveredInAboutTwoSecondsWhateverItsSpeed)
{
    PlayerKit kit;
    CPlayerNPC* npc = kit.AddNPC(30, {0, 0, 0});
    EXPECT_EQ(npc->m_eKind, CHR_KIND_NPC);
    npc->MoveTo(0, 0, 1.5f, 7.0f, true);
    EXPECT_NEAR(npc->m_fMoveSpeed, 0.85f, 1e-5f);
    npc->MoveTo(0, 0, 1.5f, -2.0f, true);
    EXPECT_NEAR(npc->m_fMoveSpeed, -0.85f, 1e-5f);
    // Without the speed flag only the destination changes.
    npc->MoveTo(0, 0, 3.0f, 9.0f, false);
    EXPECT_NEAR(npc->m_fMoveSpeed, -0.85f, 1e-5f);
    EXPECT_EQ(npc->m_vPosDest, (__Vector3{0, 0, 3}));

    // A move packet of speed 0 puts the character on its destination on the next update, without a step
    // of walking; one already standing there stays, with a finite speed.
    npc->MoveTo(0, 0, 0.0f, 0.0f, true);
    EXPECT_TRUE(std::isfinite(npc->m_fMoveSpeed));
    npc->Tick();
    EXPECT_EQ(npc->Position(), (__Vector3{0, 0, 0}));
    npc->MoveTo(0.5f, 0, 40.0f, 0.0f, true);
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->Position().x, 0.5f);
    EXPECT_FLOAT_EQ(npc->Position().z, 40.0f);
    EXPECT_EQ(npc->m_eStateMove, PSM_STOP);
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->Position().z, 40.0f);

    // A speed of 0 that no packet set becomes the distance: the destination is reached in a second.
    npc->SetPosition({0, 0, 0});
    npc->m_fMoveSpeed = 0.0f;
    npc->m_vPosDest = {0, 0, 2.0f};
    for (int i = 0; i < 9; ++i)
        npc->Tick();
    EXPECT_NEAR(npc->Position().z, 1.8f, 1e-4f);
    EXPECT_EQ(npc->m_eStateMove, PSM_WALK);
    for (int i = 0; i < 3; ++i)
        npc->Tick();
    EXPECT_NEAR(npc->Position().z, 2.0f, 1e-5f);

    // An object NPC keeps its speed and stays where it stands.
    CR4Shape gate;
    npc->m_pShapeExtraRef = &gate;
    npc->MoveTo(5, 0, 5, 10.0f, true);
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->Position().x, 0.0f);
    EXPECT_EQ(npc->m_vPosDest, (__Vector3{5, 0, 5}));
    npc->m_pShapeExtraRef = nullptr;
}

TEST(PlayerMove, BackingAwayFacesAwayAndTheSpeedChoosesWalkOrRun)
{
    PlayerKit kit;
    CPlayerOther* user = kit.AddUser(31, {0, 0, 0});
    user->MoveTo(0, 0, 10, -1.0f, true);
    user->Tick();
    EXPECT_EQ(user->m_eStateMove, PSM_WALK_BACKWARD);
    EXPECT_NEAR(std::fabs(user->m_fYawNext), kPi, 1e-5f) << "facing -z while going to +z";
    EXPECT_GT(user->Position().z, 0.0f);

    struct Case {
        bool user;
        float speedShare; // of the run threshold
        std::uint8_t move;
    } cases[] = {{true, 2.9f / 3.0f, PSM_WALK}, {true, 1.0f, PSM_RUN}, {false, 0.99f, PSM_WALK}, {false, 1.0f, PSM_RUN}};
    for (const Case& c : cases) {
        CPlayerNPC* who = c.user ? static_cast<CPlayerNPC*>(kit.AddUser(40, {0, 0, 0})) : kit.AddNPC(41, {0, 0, 0});
        const float threshold = c.user ? 3.0f : 3.0f * who->Model().Radius() * who->Model().Scale().y;
        who->m_vPosDest = {0, 0, 100};
        who->m_fMoveSpeed = threshold * c.speedShare;
        who->Tick();
        EXPECT_EQ(who->m_eStateMove, c.move) << (c.user ? "user " : "npc ") << c.speedShare;
    }
}

TEST(PlayerMove, TheGroundIsTheTerrainOrAShapeWithinAStep)
{
    PlayerKit kit;
    kit.world.base = 1.0f;
    CPlayerNPC* npc = kit.AddNPC(32, {0, 1, 0});
    npc->m_fGroundHeight = 1.0f;
    npc->MoveTo(0, 0, 5, 5.0f, true);
    kit.world.shapeHeight = 1.8f; // a step up onto a floor: stood on
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->m_fGroundHeight, 1.8f);
    kit.world.shapeHeight = 5.0f; // a roof far above: the terrain
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->m_fGroundHeight, 1.0f);
    kit.world.shapeHeight = 0.5f; // below the terrain
    npc->Tick();
    EXPECT_FLOAT_EQ(npc->m_fGroundHeight, 1.0f);
}

TEST(PlayerMove, TheDeadAskToDieAfterThreeSeconds)
{
    PlayerKit kit;
    CPlayerNPC* npc = kit.AddNPC(33, {0, 0, 0});
    npc->m_fTimeDead = 2.95f;
    npc->MoveTo(0, 0, 5, 5.0f, true);
    npc->Tick();
    EXPECT_EQ(npc->ActionState(), PSA_STAND);
    EXPECT_FLOAT_EQ(npc->Position().z, 0.0f) << "the dead do not walk";
    npc->Tick();
    EXPECT_EQ(npc->ActionState(), PSA_DYING);
}

TEST(PlayerLines, GameMastersSeeNPCIdsAndNearUsersShowTheirClan)
{
    PlayerKit kit;
    CPlayerNPC* npc = kit.AddNPC(34, {0, 0, 0});
    npc->InitSoundsAndFonts(0);
    EXPECT_EQ(npc->InfoFont(), nullptr);
    npc->ReleaseSoundsAndFonts();
    kit.own.m_iAuthority = 0;
    npc->InitSoundsAndFonts(0);
    ASSERT_NE(npc->InfoFont(), nullptr);
    EXPECT_EQ(npc->InfoFont()->FontColor(), 0xFF00FF00u);
    EXPECT_GT(npc->InfoFont()->GetSize().cx, 0);
    CPlayerOther* user = kit.AddUser(38, {1, 0, 0});
    user->InitSoundsAndFonts(0);
    ASSERT_NE(user->NameFont(), nullptr);
    EXPECT_EQ(user->InfoFont(), nullptr) << "a game master sees the ids of NPCs, not of users";

    CPlayerOther* far = kit.AddUser(35, {12, 0, 0});
    far->SetClanAddOn(9, "Wolves", 2, 0);
    EXPECT_EQ(far->m_szClanName, "Wolves");
    EXPECT_EQ(far->m_iUserClanGrade, 2);
    EXPECT_EQ(far->ClanFont(), nullptr) << "12 units away";
    CPlayerOther* near = kit.AddUser(36, {5, 0, 0});
    near->SetClanAddOn(9, "Wolves", 2, 0);
    ASSERT_NE(near->ClanFont(), nullptr);
    EXPECT_EQ(near->ClanFont()->FontColor(), 0xFFFF0000u);
    near->SetClanAddOn(0, "", 0, 0);
    EXPECT_EQ(near->ClanFont(), nullptr);
    // Fonts made later carry the clan name in bold.
    far->InitSoundsAndFonts(1);
    ASSERT_NE(far->ClanFont(), nullptr);
    EXPECT_EQ(far->ClanFont()->Flags() & CDFont::BOLD, CDFont::BOLD);
    EXPECT_EQ(far->NameFont()->Flags() & CDFont::BOLD, 0u) << "users' names are plain";
}

TEST(PlayerLooks, UsersWearTheirRacesFaceAndHairByIndex)
{
    PlayerKit kit;
    CPlayerOther* user = kit.AddUser(37, {0, 0, 0});
    user->m_iFace = 3;
    user->m_iHair = 2;
    user->SetFacePart();
    user->SetHairPart();
    const auto indexed = [](const std::string& file, const char* index) {
        std::string name = PlayerKit::Lower(file);
        return name.insert(name.rfind('.'), index);
    };
    EXPECT_EQ(user->Model().PartFile(2), indexed(kit.files.parts[2], "03"));
    EXPECT_EQ(user->Model().PartFile(5), indexed(kit.files.parts[5], "02"));

    // A race without a row keeps the face and loses the hair.
    user->m_eRace = 9;
    const std::string face = user->Model().PartFile(2);
    user->SetFacePart();
    user->SetHairPart();
    EXPECT_EQ(user->Model().PartFile(2), face);
    EXPECT_EQ(user->Model().Part(5)->Skins(), nullptr);
}
