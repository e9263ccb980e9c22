// The manager of the other characters: corpses, deleting, the nearest enemy and picking under the mouse.
#include "client/players/CPlayerOtherMgr.h"

#include "R4Base/math/R4Intersect.h"
#include "tests/client/players/PlayerTestKit.h"

namespace {

// A user that counts its deletion.
class CountedUser : public CPlayerOther {
public:
    // The counter is borrowed, not owned: it must stay alive until the user is destroyed, because
    // the destructor writes through it.
    explicit CountedUser(int* deleted) : m_deleted(deleted) {}
    ~CountedUser() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Projects the centre of the character's world box with the camera current at the call, giving a
// pixel whose ray passes through that box. A point taken before the camera changes no longer fits.
ScreenPoint ScreenOf(const CPlayerBase& c)
{
    const __CameraData& cam = CurrentCameraData;
    return WorldToScreen(c.BoxCenterWorld(), cam.mtxView, cam.mtxProjection, int(cam.vp.Width), int(cam.vp.Height));
}

} // namespace

TEST(OtherPlayers, CorpsesReplaceOlderOnesAndOutliveTheUserMap)
{
    PlayerKit kit;
    int deleted = 0;
    auto old = std::make_unique<CountedUser>(&deleted);
    old->SetIDAndName(5, "old", 0);
    // The manager takes ownership, and the null corpse added next is ignored, so one entry
    // remains.
    kit.others.AddCorpse(std::move(old));
    kit.others.AddCorpse(nullptr);
    EXPECT_EQ(kit.others.Corpses().size(), 1u);

    auto user = std::make_unique<CountedUser>(&deleted);
    user->SetIDAndName(5, "user", 0);
    // The raw pointer stays usable after the move and later proves that the corpse is the same
    // object, not a copy.
    CPlayerOther* raw = kit.others.AddUser(std::move(user));
    kit.others.UserToCorpse(5);
    EXPECT_EQ(deleted, 1) << "the older corpse of that id";
    EXPECT_EQ(kit.others.UserGetByID(5, false), nullptr);
    ASSERT_EQ(kit.others.Corpses().at(5).get(), raw);
    EXPECT_EQ(raw->ActionState(), PSA_DEAD);
    EXPECT_FLOAT_EQ(raw->m_fTimeDead, 80.0f);
    kit.others.UserToCorpse(6); // nobody: nothing happens

    EXPECT_FALSE(kit.others.DeleteCharacter(5)) << "corpses are not searched";
    EXPECT_EQ(kit.others.Corpses().size(), 1u);
    // A user and an NPC share id 7. Each call deletes one character, the user before the NPC, so
    // the third call finds nobody and returns false.
    kit.AddUser(7, {0, 0, 0});
    kit.AddNPC(7, {0, 0, 0});
    EXPECT_TRUE(kit.others.DeleteCharacter(7));
    EXPECT_EQ(kit.others.UserGetByID(7, false), nullptr);
    EXPECT_NE(kit.others.NPCGetByID(7, false), nullptr);
    EXPECT_TRUE(kit.others.DeleteCharacter(7));
    EXPECT_FALSE(kit.others.DeleteCharacter(7));

    // The counter is declared after the kit and goes out of scope first, so the counted corpse has
    // to be destroyed here, while the counter still exists. The total of 2 is the replaced corpse
    // plus the former user.
    kit.others.Release();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(kit.others.Corpses().empty());
}

TEST(OtherPlayers, TheNearestEnemyIsFoundAmongUsersThenNPCs)
{
    PlayerKit kit;
    kit.own.m_byZoneRule = 1; // other nations are enemies
    EXPECT_EQ(kit.others.FindNearestEnemy({0, 0, 0}), nullptr);
    kit.AddUser(10, {5, 0, 0});                      // a friend, nearest
    CPlayerNPC* monster = kit.AddNPC(11, {0, 0, 8}); // nation 0
    EXPECT_EQ(kit.others.FindNearestEnemy({0, 0, 0}), monster);
    CPlayerOther* enemy = kit.AddUser(12, {0, 0, -8}); // as near as the monster: users come first
    enemy->m_eNation = 2;
    EXPECT_EQ(kit.others.FindNearestEnemy({0, 0, 0}), enemy);
    enemy->Action(PSA_DEAD, false, nullptr, true);
    EXPECT_EQ(kit.others.FindNearestEnemy({0, 0, 0}), enemy) << "the dead count";
    // Users win only a tie. From z = 7 the monster at z = 8 is 1 away and the enemy at z = -8 is
    // 15 away, so the NPC is returned.
    EXPECT_EQ(kit.others.FindNearestEnemy({0, 0, 7}), monster);
}

TEST(OtherPlayers, PickingTriesTheNearestDrawnCharacterFirst)
{
    PlayerKit kit;
    CPlayerOther* near = kit.AddUser(20, {0, 0, -4});
    CPlayerOther* far = kit.AddUser(21, {0, 0, 4});
    CPlayerNPC* side = kit.AddNPC(22, {3, 0, 0});
    // The ray through this pixel also crosses the user at z = 4, so the picks below must choose by
    // distance. The same pixel finds that user once the nearer one is no longer drawn.
    const ScreenPoint p = ScreenOf(*near);
    // Starts at a value no character here has, so the checks show that a pick writes the id on a
    // hit and sets it to -1 on a miss.
    std::int32_t id = 99;
    __Vector3 hit;
    EXPECT_EQ(kit.others.PickUser(p.x, p.y, id, &hit), near);
    EXPECT_EQ(id, 20);
    // The nearer user stands at z = -4, so a hit below -3 lies on that body and not on the one at
    // z = 4.
    EXPECT_LT(hit.z, -3.0f);
    EXPECT_EQ(kit.others.PickCharacter(p.x, p.y, id, &hit), near) << "of two coarse hits, the nearest body";
    EXPECT_EQ(kit.others.PickNPC(p.x, p.y, id, &hit), nullptr);
    EXPECT_EQ(id, -1);
    const ScreenPoint s = ScreenOf(*side);
    EXPECT_EQ(kit.others.PickNPC(s.x, s.y, id, &hit), side);
    EXPECT_EQ(kit.others.PickCharacter(s.x, s.y, id, &hit), side) << "one coarse hit";
    EXPECT_EQ(id, 22);
    EXPECT_EQ(kit.others.PickCorpse(p.x, p.y, id), nullptr);
    EXPECT_EQ(id, -1);

    // A character not drawn this frame is not picked, even under the ray.
    near->Model().SetChrLOD(4);
    EXPECT_EQ(kit.others.PickUser(p.x, p.y, id, &hit), far);
    far->Model().SetChrLOD(4);
    EXPECT_EQ(kit.others.PickCharacter(p.x, p.y, id, &hit), nullptr);
    EXPECT_EQ(id, -1);
    // Nothing there at all.
    EXPECT_EQ(kit.others.PickCharacter(5, 5, id, &hit), nullptr);
}

// Known characters stay if they are listed, dying or dead, and the others are removed. Listed ids
// that are not known come back in ascending order, each once: with 5 known, the list 8, 5, 1, 7,
// 8, 5 keeps 5 and reports 1, 7, 8.
TEST(OtherPlayers, ARegionListKeepsTheListedAndTheDyingAndNamesTheUnknown)
{
    struct Case {
        const char* what;
        std::vector<int> known;
        std::vector<int> dying; // known ids that are dying (even) or dead (odd)
        std::vector<std::int32_t> listed;
        std::vector<int> kept;
        std::vector<std::int32_t> unknown;
    };
    const Case cases[] = {
        {"A and B listed, B and C known", {2, 3}, {}, {1, 2}, {2}, {1}},
        {"the dying and the dead stay", {2, 3, 4}, {3, 4}, {9}, {3, 4}, {9}},
        {"listed ids on both sides of the known, in any order and repeated", {5}, {}, {8, 5, 1, 7, 8, 5}, {5}, {1, 7, 8}},
        {"nothing known", {}, {}, {1, 2}, {}, {1, 2}},
        {"everything known", {1, 2}, {}, {1, 2}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        // Users and NPCs have separate calls but follow the same rules, so each case runs for
        // both, with a new kit so that no character carries over.
        for (bool npcs : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (npcs ? " (NPCs)" : " (users)"));
            PlayerKit kit;
            for (int id : c.known) {
                CPlayerBase* ch = npcs ? static_cast<CPlayerBase*>(kit.AddNPC(id, {0, 0, 0}))
                                       : static_cast<CPlayerBase*>(kit.AddUser(id, {0, 0, 0}));
                // The id's parity picks the state: in the second case 3 is dead and 4 is dying,
                // and both stay though only 9 is listed, while the living 2 goes.
                if (std::find(c.dying.begin(), c.dying.end(), id) != c.dying.end())
                    ch->Action(id % 2 ? PSA_DEAD : PSA_DYING, false, nullptr, true);
            }
            std::vector<std::int32_t> unknown{77}; // emptied first
            // A copy for each round, so the case's own list is unchanged when the NPC round
            // starts.
            std::vector<std::int32_t> listed = c.listed;
            if (npcs)
                kit.others.KeepListedNPCs(listed, unknown);
            else
                kit.others.KeepListedUsers(listed, unknown);
            std::vector<int> kept;
            if (npcs)
                for (const auto& [id, ch] : kit.others.NPCs())
                    kept.push_back(id);
            else
                for (const auto& [id, ch] : kit.others.Users())
                    kept.push_back(id);
            EXPECT_EQ(kept, c.kept);
            EXPECT_EQ(unknown, c.unknown);
        }
    }
}

TEST(OtherPlayers, ACharacterIsLookedUpAmongTheNPCsFirst)
{
    PlayerKit kit;
    CPlayerNPC* npc = kit.AddNPC(7, {0, 0, 0});
    CPlayerOther* user = kit.AddUser(7, {0, 0, 0});
    CPlayerOther* other = kit.AddUser(8, {0, 0, 0});
    EXPECT_EQ(kit.others.CharacterGetByID(7, true), npc) << "an NPC and a user sharing an id: the NPC";
    EXPECT_EQ(kit.others.CharacterGetByID(8, true), other);
    // The id that a failed pick reports finds nobody.
    EXPECT_EQ(kit.others.CharacterGetByID(-1, false), nullptr);
    npc->Action(PSA_DEAD, false, nullptr, true);
    // A dead NPC does not end the search: the lookup goes on to the users and finds the living one
    // with the same id.
    EXPECT_EQ(kit.others.CharacterGetByID(7, true), user) << "with the alive-only flag the dead NPC counts as absent";
    EXPECT_EQ(kit.others.CharacterGetByID(7, false), npc);
    EXPECT_EQ(kit.others.CharacterGetByID(9, false), nullptr);
}
