// NPCs in the world: the record that builds a character model or takes a placed object, a second record
// for an id already there, leaving, the region's NPC list and records, and NPC moves.
#include "R4Base/shape/CR4ShapeExtra.h"
#include "tests/client/procmain/WorldKit.h"

#include <map>

namespace world = testserver::world;
using namespace worldkit;

namespace {

// A world whose placed objects are looked up by id.
class ObjectWorld : public PlaneWorld {
public:
    // An id that was never placed gives null and leaves the map as it was, which is how a test
    // plays an object NPC whose object is missing.
    CR4Shape* GetShapeById(int id) override
    {
        const auto it = shapes.find(id);
        return it == shapes.end() ? nullptr : it->second;
    }
    // Holds plain pointers and owns nothing, so the shapes put in here have to live as long as the
    // world is asked for them.
    std::map<int, CR4Shape*> shapes;
};

// Builds the record most tests start from. Positions travel in tenths, so 100, 200 and 30 stand
// for x 10, z 20 and y 3. The name follows the id, so 10001 is called "n10001" in the expected log
// lines. A test that wants an object NPC sets kind to 1 itself.
world::NPCRecordDesc Npc(std::int16_t id)
{
    world::NPCRecordDesc n;
    n.id = id;
    n.resourceId = kNPCLooks;
    n.name = "n" + std::to_string(id);
    n.x10 = 100;
    n.z10 = 200;
    n.y10 = 30;
    return n;
}

} // namespace

TEST(Npcs, ARecordBuildsACharacterFromItsLooksRow)
{
    WorldKit kit;
    world::NPCRecordDesc n = Npc(10001);
    n.nation = 2;
    n.level = 44;
    // Hundredths: 150 becomes a scale of 1.5 on all three axes.
    n.scale100 = 150;
    n.rightHand = kSword;
    n.leftHand = kShield;
    ASSERT_TRUE(kit.Feed(world::NPCIn(n)));
    CPlayerNPC* npc = kit.others.NPCGetByID(10001, false);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->m_szName, "n10001");
    EXPECT_EQ(npc->m_crName, 0xFFFF8080u);
    EXPECT_EQ(npc->m_eRace, CPlayerBase::kRaceMonster);
    EXPECT_EQ(npc->m_iAuthority, 3);
    EXPECT_EQ(npc->m_iLevel, 44);
    EXPECT_EQ(npc->Model().Scale(), (__Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(npc->m_fScaleTarget, 1.5f);
    EXPECT_EQ(npc->Model().PartFile(0), PlayerKit::Lower(kit.files.parts[0]));
    EXPECT_EQ(npc->PlugBasic(0), kit.tables.ItemBasic.Find(kSword));
    EXPECT_EQ(npc->PlugBasic(1), kit.tables.ItemBasic.Find(kShield));
    // The vector is in x, y, z order while the record is filled x, z, y: 100, 30 and 200 tenths
    // give 10, 3 and 20.
    EXPECT_EQ(npc->Position(), (__Vector3{10, 3, 20}));
    // Destination and position start out equal, so a new NPC has nowhere to walk until a move
    // arrives.
    EXPECT_EQ(npc->m_vPosDest, npc->Position());
    EXPECT_EQ(npc->m_eState, PSA_STAND);
    EXPECT_EQ(npc->m_eStateMove, PSM_STOP);
    // Only the range of the facing is checked, not a value; the bound lies just above pi so that a
    // float at pi still passes.
    EXPECT_LE(std::fabs(npc->m_fYawNext), 3.1416f);

    world::NPCRecordDesc friendly = Npc(10002);
    friendly.nation = 1;
    // Zero is taken as it is: 0 / 100 gives a scale of 0, with no default put in its place.
    friendly.scale100 = 0;
    kit.Feed(world::NPCIn(friendly));
    EXPECT_EQ(kit.others.NPCGetByID(10002, false)->m_crName, 0xFFC0C0FFu);
    EXPECT_EQ(kit.others.NPCGetByID(10002, false)->Model().Scale(), (__Vector3{0, 0, 0}));
}

TEST(Npcs, AMissingLooksRowTakesTheFirstAndAnEmptyTableNone)
{
    WorldKit kit;
    world::NPCRecordDesc n = Npc(10001);
    // No row has this number, so the NPC falls back to the table's first row, the one under
    // kNPCLooks, and both chat and log name the number that was asked for.
    n.resourceId = 99;
    kit.Feed(world::NPCIn(n));
    const std::string line = "Normal NPC In : [Name(n10001), ResourceID(99)]";
    EXPECT_TRUE(kit.HasMessage(line));
    EXPECT_EQ(kit.host.messages.back().second, 0xFFFF00FFu);
    EXPECT_TRUE(kit.log.Has(line));
    EXPECT_EQ(kit.others.NPCGetByID(10001, false)->Looks(), kit.tables.NpcLooks.Find(kNPCLooks));

    // With no rows there is no first one to fall back to. The NPC must still be listed, with null
    // looks, so code that reads Looks() has to allow for that.
    kit.tables.NpcLooks.Clear();
    kit.Feed(world::NPCIn(Npc(10002)));
    EXPECT_TRUE(kit.log.Has("No Resource NPC In : [Name(n10002), ResourceID(7)]"));
    ASSERT_NE(kit.others.NPCGetByID(10002, false), nullptr);
    EXPECT_EQ(kit.others.NPCGetByID(10002, false)->Looks(), nullptr);
}

TEST(Npcs, ASecondRecordStandsTheNPCUpAgainWhereItSays)
{
    WorldKit kit;
    kit.Feed(world::NPCIn(Npc(10001)));
    CPlayerNPC* npc = kit.others.NPCGetByID(10001, false);
    // A destination unlike any in the records, so the last check can tell a kept value from a
    // rewritten one.
    npc->m_vPosDest = {1, 2, 3};
    npc->m_fTimeDead = 2.0f;
    // Together with the death time this puts the NPC in a state that the second record has to
    // undo.
    npc->Action(PSA_DYING, false, nullptr, true);
    world::NPCRecordDesc again = Npc(10001);
    again.x10 = 500;
    kit.Feed(world::NPCIn(again));
    EXPECT_TRUE(kit.log.Has("NPC In - Duplicated ID (10001, n10001) Pos(50.00,3.00,20.00)"));
    EXPECT_EQ(kit.others.NPCs().size(), 1u);
    // The same object is reused rather than replaced, so pointers taken before the second record
    // still point to this NPC.
    EXPECT_EQ(kit.others.NPCGetByID(10001, false), npc);
    EXPECT_EQ(npc->m_eState, PSA_STAND);
    EXPECT_EQ(npc->m_fTimeDead, 0.0f);
    EXPECT_EQ(npc->Position(), (__Vector3{50, 3, 20}));
    EXPECT_EQ(npc->m_vPosDest, (__Vector3{1, 2, 3})) << "the destination stays";
}

TEST(Npcs, ObjectNPCsTakeTheirPlacedObject)
{
    // The placed objects outlive the kit, whose NPCs let go of them as they go.
    ObjectWorld objects;
    CR4ShapeExtra gate;
    // Among gates, 8121 is one that opens the other way: part 0 goes to -90 degrees and part 1 to
    // +90, where an ordinary gate has the signs swapped.
    gate.m_iObjectId = 8121;
    gate.m_iObjectKind = 2;
    gate.m_Rotations.resize(2);
    gate.m_bVisible = false; // identifiable objects wait hidden for their NPC
    CR4Shape rock;
    // The rock is a plain CR4Shape without rotating parts, so it is found by id and yet cannot
    // serve an object NPC.
    objects.shapes = {{8121, &gate}, {300, &rock}};
    WorldKit kit;
    kit.host.world = &objects;

    world::NPCRecordDesc n = Npc(10001);
    // With kind 1 the resource number is looked up among the world's placed objects instead of in
    // the looks table.
    n.kind = 1;
    n.resourceId = 8121;
    n.objectState = 1;
    kit.Feed(world::NPCIn(n));
    CPlayerNPC* npc = kit.others.NPCGetByID(10001, false);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->m_pShapeExtraRef, &gate);
    EXPECT_TRUE(gate.m_bVisible);
    EXPECT_NEAR(gate.m_Rotations[0].fTarget, -1.5707964f, 1e-5f);
    EXPECT_NEAR(gate.m_Rotations[1].fTarget, 1.5707964f, 1e-5f);
    // Such a gate also carries its state into the move collision: 1 while open.
    EXPECT_EQ(gate.m_iObjectState, 1);
    EXPECT_EQ(npc->Looks(), nullptr) << "no character model";

    // A second NPC on the same gate; one of them leaving does not take the gate with it.
    n.id = 10002;
    kit.Feed(world::NPCIn(n));
    kit.Feed(world::NPCOut(10001));
    ASSERT_NE(kit.others.NPCGetByID(10002, false), nullptr);
    EXPECT_EQ(kit.others.NPCGetByID(10002, false)->m_pShapeExtraRef, &gate);
    // The departed NPC must not have cleared the shared shape; its two parts are still there for
    // the NPC that stays.
    EXPECT_EQ(gate.m_Rotations.size(), 2u);

    n.id = 10003;
    n.name = "rock";
    n.resourceId = 300;
    kit.Feed(world::NPCIn(n));
    EXPECT_TRUE(kit.log.Has("No Resource NPC In : [Name(rock), ResourceID(300)]")) << "an object that cannot turn";
    kit.others.Release(); // the NPCs go before the world's objects they stand for
}

TEST(Npcs, AnObjectNPCWithoutItsObjectSaysSoAndTakesTheFirstLooksRow)
{
    // The looks table holds a row under the object's number too: the number names an object, not looks.
    ObjectWorld objects;
    WorldKit kit;
    kit.host.world = &objects;
    // Copied by value, so the row does not depend on the table while LoadRows fills that same
    // table below.
    const __TABLE_PLAYER_LOOKS first = *kit.tables.NpcLooks.Find(kNPCLooks);
    __TABLE_PLAYER_LOOKS second = first;
    second.dwID = kNPCLooks + 1;
    ASSERT_TRUE(fixtures::LoadRows(kit.tables.NpcLooks, {first, second}));
    world::NPCRecordDesc n = Npc(10004);
    n.kind = 1;
    n.name = "lost";
    // This is 8, the id of the second row. A lookup by number would find that row and fail the
    // last check, which wants the first row, 7.
    n.resourceId = kNPCLooks + 1;
    kit.Feed(world::NPCIn(n));
    const std::string line = "Object NPC In : [Name(lost), ResourceID(8)]";
    ASSERT_TRUE(kit.HasMessage(line));
    EXPECT_EQ(kit.host.messages.back().second, 0xFFFF00FFu);
    EXPECT_TRUE(kit.log.Has(line));
    EXPECT_EQ(kit.others.NPCGetByID(10004, false)->Looks(), kit.tables.NpcLooks.Find(kNPCLooks));
}

TEST(Npcs, LeavingDeletesWhateverTheState)
{
    WorldKit kit;
    kit.Feed(world::NPCIn(Npc(10001)));
    kit.others.NPCGetByID(10001, false)->Action(PSA_DYING, false, nullptr, true);
    kit.AddUser(10005, {0, 0, 0});
    // Three packets in a row: the dying NPC leaves, a leave names a user's id, and a single byte
    // comes with no fields behind it.
    kit.FeedAll(world::NPCOut(10001, 2), world::NPCOut(10005, 0), testserver::Bytes{0x0A});
    EXPECT_TRUE(kit.others.NPCs().empty());
    EXPECT_TRUE(kit.others.Corpses().empty()) << "no corpse";
    EXPECT_NE(kit.others.UserGetByID(10005, false), nullptr) << "users are not NPCs";
}

TEST(Npcs, TheRegionListAndRecordsInBatches)
{
    WorldKit kit;
    kit.Feed(world::RegionNPCInfo({Npc(10002), Npc(10003)}));
    EXPECT_EQ(kit.others.NPCs().size(), 2u);
    // A batch without records changes nothing; 10002 and 10003 are both still there for the list
    // that follows.
    kit.Feed(world::RegionNPCInfo({}));
    // The list is compared with the NPCs present: 10003 is not in it and goes, 10002 is known and
    // stays, and 10001 is unknown, so its record is requested, once although it is listed twice.
    kit.Feed(world::RegionNPCList({10001, 10002, 10001}));
    EXPECT_EQ(kit.others.NPCGetByID(10003, false), nullptr);
    EXPECT_NE(kit.others.NPCGetByID(10002, false), nullptr);
    EXPECT_EQ(kit.SentOf(0x1D), std::vector<testserver::Bytes>{world::RegionNPCInfoRequest({10001})});
    kit.Feed(world::RegionNPCList({}));
    EXPECT_EQ(kit.others.NPCs().size(), 1u) << "an empty list removes nobody";
}

TEST(Npcs, MovesSetTheDestinationAndAskForTheUnknown)
{
    WorldKit kit;
    kit.Feed(world::NPCIn(Npc(10001)));
    CPlayerNPC* npc = kit.others.NPCGetByID(10001, false);
    // Moves use tenths as well, so 300 and 200 become x 30 and z 20; the last argument is the
    // speed.
    kit.Feed(world::NPCMove(10001, 300, 200, 20));
    EXPECT_EQ(npc->m_vPosDest.x, 30.0f);
    EXPECT_EQ(npc->m_vPosDest.z, 20.0f);
    const float speed = npc->m_fMoveSpeed;
    EXPECT_GT(speed, 0.0f);
    kit.Feed(world::NPCMove(10001, 100, 200, 0));
    EXPECT_EQ(npc->m_vPosDest.x, 10.0f);
    EXPECT_EQ(npc->m_fMoveSpeed, speed) << "speed 0 keeps the walking speed";

    // A dead NPC is still in the list, but a move for it is answered like one for an unknown id:
    // its record is requested again.
    npc->Action(PSA_DEAD, false, nullptr, true);
    kit.FeedAll(world::NPCMove(10001, 1, 1, 10), world::NPCMove(12000, 1, 1, 10));
    // One request for each move, in the order of arrival, where the region list gathers its
    // unknown ids into a single request.
    EXPECT_EQ(kit.SentOf(0x1D), (std::vector<testserver::Bytes>{world::RegionNPCInfoRequest({10001}),
                                                               world::RegionNPCInfoRequest({12000})}));
}
